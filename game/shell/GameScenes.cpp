#include "game/shell/GameScenes.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "game/data/ConstantsManager.h"
#include "game/level/GameController.h"
#include "game/shell/AccessSettings.h"
#include "game/shell/scenes/CategorySelectionScene.h"
#include "game/shell/scenes/LoadingScene.h"
#include "game/shell/scenes/TestPlayScene.h"

void RegisterGameScenes() {
    // Position 0 is never loaded by name; the game starts there.
    // The accessibility settings first: the scene's looks and motions are made with them.
    engine::SceneManager::Register(kLoadingScene, 0, [] {
        AccessSettings::Apply();
        BuildLoadingScene();
    });
    engine::SceneManager::Register(ConstantsManager::START_SCENE, 1, [] {
        AccessSettings::Apply();
        BuildCategorySelectionScene();
    });
    engine::SceneManager::Register(GameController::LEVEL_SCENE, 2, [] {
        AccessSettings::Apply();
        BuildTestPlayScene();
    });
}

void StartGame(engine::Engine& engine) {
    if (engine.SceneCount() > 0) engine.LoadScene(0);
}
