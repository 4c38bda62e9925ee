#include "app/QuitHooks.h"

#include "engine/core/Log.h"
#include "game/data/DataManager.h"

void QuitHooks::SaveForBackground() {
    DataManager* manager = DataManager::I();
    if (!manager || !manager->GameData) return;
    if (manager->GameData->CurrentPlayer && manager->GameData->CurrentPlayer->Debug_Mode) return;
    manager->SaveGameState();
    engine::Log::Info("Saved the game on going to the background");
}
