#pragma once
// A game past the tutorial, as finishing it leaves one: the player's tutorial done, the tutorial
// level (the tutorial category's "Кот") completed, "IsFirstLoadOfStartScene" at -1, and
// "CurrentCategory" naming the category to play. With less the game is in no state it defines:
// the initial screen stays up, the Animals tile reads "-1%", the tutorial level plays as an
// ordinary one.
#include <string>

#include "engine/platform/PlayerPrefs.h"
#include "game/data/ConstantsManager.h"
#include "game/data/DataManager.h"
#include "game/data/GameData.h"
#include "game/data/GameDataJson.h"

namespace test_support {

// The record's part of it.
inline void PassTutorial(GameData& data) {
    if (data.CurrentPlayer) data.CurrentPlayer->isTutorialModeDone = true;
    for (const auto& category : data.AllCategories)
        if (category && category->Id == 0)
            if (const auto level = category->GetLevelForTutorial()) level->IsCompleted = true;
}

// The whole state in the running game: the shared record, the stored settings, and the record
// saved as the game saves it, so the next scene's data manager reads it back. An empty category
// leaves "CurrentCategory" as it is.
inline void SetUpPastTutorial(const std::string& currentCategory = {}) {
    const auto data = DataManager::SharedGameData();
    PassTutorial(*data);
    engine::PlayerPrefs::SetInt(ConstantsManager::IS_FIRST_LOAD_START_SCENE_KEY,
                                ConstantsManager::FIRST_LOAD_START_SCENE_FALSE);
    if (!currentCategory.empty()) engine::PlayerPrefs::SetString(ConstantsManager::PP_CURRENT_CATEGORY, currentCategory);
    engine::PlayerPrefs::SetString(ConstantsManager::PP_GAME_DATA, GameDataJson::ToJson(*data));
}

} // namespace test_support
