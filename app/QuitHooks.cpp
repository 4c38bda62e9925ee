#include "app/QuitHooks.h"

#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/data/DataManager.h"

void QuitHooks::SaveForBackground() {
    DataManager* manager = DataManager::I();
    const bool save = manager && manager->GameData &&
                      !(manager->GameData->CurrentPlayer && manager->GameData->CurrentPlayer->Debug_Mode);
    if (save) manager->SaveGameState();
    // The system may end a background application without a word: what is pending must be on disk now.
    engine::PlayerPrefs::Flush();
    if (save) engine::Log::Info("Saved the game on going to the background");
}
