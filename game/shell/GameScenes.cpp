#include "game/shell/GameScenes.h"

#include "engine/core/Engine.h"

void RegisterGameScenes() {}

void StartGame(engine::Engine& engine) {
    if (engine.SceneCount() > 0) engine.LoadScene(0);
}
