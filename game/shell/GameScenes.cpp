#include "game/shell/GameScenes.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "game/level/GameController.h"
#include "game/shell/scenes/TestPlayScene.h"

void RegisterGameScenes() {
    engine::SceneManager::Register(GameController::LEVEL_SCENE, 2, [] { BuildTestPlayScene(); });
}

void StartGame(engine::Engine& engine) {
    if (engine.SceneCount() > 0) engine.LoadScene(0);
}
