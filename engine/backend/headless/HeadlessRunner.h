#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace engine {

class SettingsStore;

// Runs the engine without a window on a fixed frame time: for tests and the automation mode.
// It owns the data folder (a fresh temporary one unless given), the stored settings in it and the
// engine, and can restart the "process" on the same data folder.
class HeadlessRunner {
public:
    struct Options {
        // Empty: a fresh temporary folder, removed when the runner ends.
        std::filesystem::path dataDir;
        double frameTime = 1.0 / 60.0;
        bool echoLog = false;
        // Registers the scenes on each new engine (the game's scene list).
        std::function<void()> registerScenes;
    };

    explicit HeadlessRunner(Options options);
    ~HeadlessRunner();
    HeadlessRunner(const HeadlessRunner&) = delete;
    HeadlessRunner& operator=(const HeadlessRunner&) = delete;

    Engine& engine() { return *engine_; }
    SettingsStore& settings() { return *settings_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    double frameTime() const { return options_.frameTime; }

    void Frames(int count);
    // Advances whole frames until at least `seconds` have passed.
    void Seconds(double seconds);
    // Asks for the scene and runs the frame at whose end it is loaded.
    void LoadScene(const std::string& name);

    // The active object at a path of names from the root ("Canvas/Pool/Slot3").
    GameObject* Find(std::string_view path) const;
    // Taps the centre of an object through the tap routing, as a finger would; false when the
    // object is missing or inactive.
    bool Tap(std::string_view path);
    // A tap at a point in canvas units.
    bool TapAt(Vec2 canvasPoint);

    // Quits as the application would (OnApplicationQuit, then everything is destroyed).
    void Quit();
    // A new process on the same data folder: the engine ends without quitting, class-wide state is
    // reset, the settings are reopened and a fresh engine starts.
    void Restart();

private:
    void StartProcess();
    void EndProcess();

    Options options_;
    std::filesystem::path dataDir_;
    bool ownsDataDir_ = false;
    std::shared_ptr<SettingsStore> settings_;
    std::unique_ptr<Engine> engine_;
};

} // namespace engine
