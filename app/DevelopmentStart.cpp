/*
 * Brings the program into the level scene, or hands over to StartGame when the build has no such
 * scene. Start makes that check before preparing any state, and PrepareState runs before the scene
 * is loaded. Whether PlayerPrefs holds a saved game text decides the path: without one, the shared
 * GameData is changed in place and stored as JSON.
 */
#include "app/DevelopmentStart.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Utf.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/data/ConstantsManager.h"
#include "game/data/DataManager.h"
#include "game/data/GameDataJson.h"
#include "game/shell/GameScenes.h"

namespace {

void ChooseFirstOpenedCategory(const GameData& data) {
    for (const auto& category : data.AllCategories) {
        if (!category || category->CategoryState != ConstantsManager::StateOfCategories::OPENED) continue;
        // The preference stores the name of the first translatable entry, so an opened category
        // without one is passed over and the search goes on. If none qualifies, the key is not
        // written.
        if (category->TranslatableFields.empty() || !category->TranslatableFields.front()) continue;
        engine::PlayerPrefs::SetString(ConstantsManager::PP_CURRENT_CATEGORY,
                                       engine::Utf16To8(category->TranslatableFields.front()->Name));
        return;
    }
}

// What finishing the tutorial leaves behind; without the tutorial level marked completed it would
// come round again as an ordinary level, paying its prize.
void PassTutorial(GameData& data) {
    if (data.CurrentPlayer) data.CurrentPlayer->isTutorialModeDone = true;
    for (const auto& category : data.AllCategories)
        if (category && category->Id == 0)
            if (const auto level = category->GetLevelForTutorial()) level->IsCompleted = true;
    engine::PlayerPrefs::SetInt(ConstantsManager::IS_FIRST_LOAD_START_SCENE_KEY,
                                ConstantsManager::FIRST_LOAD_START_SCENE_FALSE);
}

} // namespace

void DevelopmentStart::PrepareState() {
    const std::shared_ptr<GameData> data = DataManager::SharedGameData();
    if (!data) return;
    if (!engine::PlayerPrefs::GetString(ConstantsManager::PP_GAME_DATA).empty()) {
        // Category names are keys that every state shares, so the shipped one can choose.
        if (!engine::PlayerPrefs::HasKey(ConstantsManager::PP_CURRENT_CATEGORY)) ChooseFirstOpenedCategory(*data);
        return;
    }
    ChooseFirstOpenedCategory(*data);
    PassTutorial(*data);
    // Turned into text only after PassTutorial, so the stored state carries the finished tutorial.
    // An empty result is not stored, and the next start then comes this way again.
    const std::string text = GameDataJson::ToJson(*data);
    if (!text.empty()) engine::PlayerPrefs::SetString(ConstantsManager::PP_GAME_DATA, text);
}

bool DevelopmentStart::Start(engine::Engine& engine) {
    if (engine.BuildIndexOf(kLevelScene) < 0) {
        StartGame(engine);
        return false;
    }
    PrepareState();
    engine::Log::Info("Development start-up: the level scene of the current category");
    engine.LoadScene(kLevelScene);
    return true;
}
