#pragma once
#include <filesystem>
#include <functional>
#include <string>

namespace engine {
class Engine;
class HeadlessRunner;
class SettingsStore;
} // namespace engine

// Where the game runs: headless on a fixed frame time, or in a window on the real clock. The
// automation mode drives either through this.
class GameHost {
public:
    virtual ~GameHost() = default;

    virtual engine::HeadlessRunner& process() = 0;
    engine::Engine& engine();
    engine::SettingsStore& settings();

    virtual void Frames(int count) = 0;
    // Runs frames until at least `seconds` of game time have passed (or the game ended).
    virtual void Seconds(double seconds) = 0;
    // Runs frames paced on the real clock, one per frame time, sleeping between them, until `frames`
    // have run, `realSeconds` have passed or `done` (asked before each frame and after the last)
    // answers true. The real seconds it took.
    struct Paced {
        double seconds = 0.0;
        bool done = false;
    };
    Paced RunPaced(int frames, double realSeconds, const std::function<bool()>& done = {});
    // Writes what the player sees now as a PNG; width and height (headless only, 0 for the
    // reference size) choose the frame's size. False with *error set when it cannot.
    virtual bool Screenshot(const std::filesystem::path& file, int width, int height, std::string* error) = 0;
    // Runs the game until it ends by itself (the window closes, a signal arrives).
    virtual void Run() = 0;
    // True once the game ended (the player closed the window).
    virtual bool ended() const = 0;
};
