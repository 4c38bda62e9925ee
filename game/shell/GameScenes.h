#pragma once

namespace engine {
class Engine;
}

// The game's scene list, registered on every new engine.
void RegisterGameScenes();
// Loads the first scene of the game: the category selection.
void StartGame(engine::Engine& engine);
