#pragma once
#include <memory>

#include "app/GameHost.h"

namespace engine::sdl {
class SoftwareFrame;
}

// The game with no window: fixed 1/60 s frames, screenshots from SDL's software renderer.
class HeadlessHost : public GameHost {
public:
    explicit HeadlessHost(engine::HeadlessRunner& runner);
    ~HeadlessHost() override;

    engine::HeadlessRunner& process() override { return runner_; }
    void Frames(int count) override;
    void Seconds(double seconds) override;
    bool Screenshot(const std::filesystem::path& file, int width, int height, std::string* error) override;
    // Runs on the real clock until SIGINT or SIGTERM.
    void Run() override;
    bool ended() const override;

private:
    engine::HeadlessRunner& runner_;
    std::unique_ptr<engine::sdl::SoftwareFrame> frame_;
};
