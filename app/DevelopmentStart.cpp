#include "app/DevelopmentStart.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Utf.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/data/ConstantsManager.h"
#include "game/data/DataManager.h"
#include "game/data/GameDataJson.h"
#include "game/shell/GameScenes.h"

void DevelopmentStart::PrepareState() {
    const std::shared_ptr<GameData> data = DataManager::SharedGameData();
    if (!data) return;
    // The saved state wins over the shipped one, as the data manager would read it.
    const std::string saved = engine::PlayerPrefs::GetString(ConstantsManager::PP_GAME_DATA);
    if (!saved.empty() && !GameDataJson::FromJson(saved, *data)) return;

    for (const auto& category : data->AllCategories) {
        if (!category || category->CategoryState != ConstantsManager::StateOfCategories::OPENED) continue;
        if (category->TranslatableFields.empty() || !category->TranslatableFields.front()) continue;
        engine::PlayerPrefs::SetString(ConstantsManager::PP_CURRENT_CATEGORY,
                                       engine::Utf16To8(category->TranslatableFields.front()->Name));
        break;
    }
    if (data->CurrentPlayer && !data->CurrentPlayer->isTutorialModeDone) {
        data->CurrentPlayer->isTutorialModeDone = true;
        const std::string text = GameDataJson::ToJson(*data);
        if (!text.empty()) engine::PlayerPrefs::SetString(ConstantsManager::PP_GAME_DATA, text);
    }
}

bool DevelopmentStart::Start(engine::Engine& engine) {
    if (engine.BuildIndexOf(kLevelScene) < 0) {
        StartGame(engine);
        return false;
    }
    PrepareState();
    engine::Log::Info("Development start-up: the level scene of the first opened category");
    engine.LoadScene(kLevelScene);
    return true;
}
