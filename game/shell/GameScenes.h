#pragma once

namespace engine {
class Engine;
}

// The loading scene's name; the game only ever loads it by its position, 0.
inline constexpr const char* kLoadingScene = "Loading";

// The game's scene list, registered on every new engine.
void RegisterGameScenes();
// Loads the first scene of the game: the loading scene, which moves on to the category selection.
void StartGame(engine::Engine& engine);
