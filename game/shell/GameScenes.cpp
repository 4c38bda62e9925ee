#include "game/shell/GameScenes.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "game/data/ConstantsManager.h"
#include "game/level/GameController.h"
#include "game/shell/scenes/CategorySelectionScene.h"
#include "game/shell/scenes/TestPlayScene.h"

void RegisterGameScenes() {
    engine::SceneManager::Register(ConstantsManager::START_SCENE, 1, [] { BuildCategorySelectionScene(); });
    engine::SceneManager::Register(GameController::LEVEL_SCENE, 2, [] { BuildTestPlayScene(); });
}

void StartGame(engine::Engine& engine) {
    // The category selection until the loading scene exists.
    if (engine.BuildIndexOf(ConstantsManager::START_SCENE) >= 0) engine.LoadScene(ConstantsManager::START_SCENE);
}
