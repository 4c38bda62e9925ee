#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/ui/TapRouter.h"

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
        // The stored settings write behind, so a frame never waits for the disk. A headless frame takes no
        // real time, though: with this set, each frame starts and ends when the writes made before it have been
        // tried, as a real frame's 16 ms would allow, so tests see a save's outcome on the next frame. The game itself
        // and the benchmarks of the frame time turn it off.
        bool settleWritesEachFrame = true;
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
    // A finger pressed at `from`, moved in a straight line to `to` over whole frames lasting at
    // least `seconds` (one frame for none), and lifted there: a drag, or a tap when it moved less
    // than PointerInput::kSlop. Returns the release's result (`dragged` names what was dragged).
    TapRouter::Result Drag(Vec2 from, Vec2 to, double seconds);
    // The finger id that Drag uses.
    static constexpr int64_t kDragPointer = 1'000'000;

    // Quits as the application would (OnApplicationQuit, then everything is destroyed), and waits for the
    // settings writes that quitting made.
    void Quit();
    // A new process on the same data folder: the engine ends without quitting, class-wide state is
    // reset, the settings are reopened and a fresh engine starts.
    void Restart();

private:
    // Whole frames lasting at least `seconds`; 0 for none or nonsense.
    int FramesFor(double seconds) const;
    void StartProcess();
    void EndProcess();

    Options options_;
    std::filesystem::path dataDir_;
    bool ownsDataDir_ = false;
    std::shared_ptr<SettingsStore> settings_;
    std::unique_ptr<Engine> engine_;
};

} // namespace engine
