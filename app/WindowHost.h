#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/GameHost.h"

namespace engine::sdl {
class SdlGameLoop;
class SdlWindow;
} // namespace engine::sdl

// The game in a real window on the real clock, with sound when there is an audio device. The window opens
// where it was last closed, with the game's icon; F11 switches full screen.
class WindowHost : public GameHost {
public:
    struct Options {
        int width = 0;
        int height = 0;
    };

    // Null and *error set when no window can be opened (no display).
    static std::unique_ptr<WindowHost> Open(engine::HeadlessRunner& runner, const Options& options, std::string* error);
    ~WindowHost() override;

    engine::HeadlessRunner& process() override { return runner_; }
    void Frames(int count) override;
    void Seconds(double seconds) override;
    bool Screenshot(const std::filesystem::path& file, int width, int height, std::string* error) override;
    void Run() override;
    bool ended() const override { return ended_; }

    engine::sdl::SdlWindow& window() { return *window_; }

    // Runs frames until `stop` answers true or the window closes; `stop` is asked before each frame.
    void RunUntil(const std::function<bool()>& stop);

private:
    explicit WindowHost(engine::HeadlessRunner& runner);
    void Frame();

    engine::HeadlessRunner& runner_;
    std::unique_ptr<engine::sdl::SdlWindow> window_;
    std::unique_ptr<engine::sdl::SdlGameLoop> loop_;
    bool ended_ = false;
    // Where the window's place is kept between runs (the data folder's window.json).
    std::filesystem::path geometryFile_;
};
