#pragma once

namespace engine {
class Engine;
}

// The development start-up while the scene flow is not built: straight into the level scene.
// Falls back to the game's own first scene when there is no level scene yet.
class DevelopmentStart {
public:
    static constexpr const char* kLevelScene = "TestPlay";

    // True when it started the level scene.
    static bool Start(engine::Engine& engine);
    // A fresh data folder gets a state past the tutorial, as finishing it leaves one, in the first
    // opened category. A data folder with a saved game keeps its saved text untouched (the level
    // scene's data manager reads and, when it must, reports it); only a missing current category is
    // filled in.
    static void PrepareState();
};
