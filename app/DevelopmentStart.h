#pragma once

namespace engine {
class Engine;
}

// The development start-up while the scene flow is not built: straight into the level scene with
// the first opened category and the tutorial marked as done. Falls back to the game's own first
// scene when there is no level scene yet.
class DevelopmentStart {
public:
    static constexpr const char* kLevelScene = "TestPlay";

    // True when it started the level scene.
    static bool Start(engine::Engine& engine);
    // Chooses the first opened category and marks the tutorial done in the stored state, so that
    // the level scene's data manager reads them back.
    static void PrepareState();
};
