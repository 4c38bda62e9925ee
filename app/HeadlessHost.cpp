/*
 * Runs the game without a window by passing frame and time requests to the runner, which must
 * outlive this object. Run paces single frames on the steady clock until a signal sets the shared
 * flag or the engine has quit.
 */
#include "app/HeadlessHost.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include "engine/backend/headless/HeadlessRunner.h"
#include "engine/backend/sdl/SoftwareFrame.h"
#include "engine/ui/Camera.h"

namespace {
std::atomic<bool> g_stop{false};
// The handler only sets the atomic flag; Run looks at it between frames, and it stays set for the
// rest of the process.
void OnSignal(int) { g_stop = true; }
} // namespace

HeadlessHost::HeadlessHost(engine::HeadlessRunner& runner) : runner_(runner) {}

// Defined here because destroying the unique_ptr needs the complete SoftwareFrame type, which the
// header only declares.
HeadlessHost::~HeadlessHost() = default;

void HeadlessHost::Frames(int count) { runner_.Frames(count); }

void HeadlessHost::Seconds(double seconds) { runner_.Seconds(seconds); }

bool HeadlessHost::ended() const { return runner_.engine().hasQuit(); }

bool HeadlessHost::Screenshot(const std::filesystem::path& file, int width, int height, std::string* error) {
    // One missing side replaces both: 800 by 0 gives the reference size.
    if (width <= 0 || height <= 0) {
        width = static_cast<int>(engine::Camera::kReferenceWidth);
        height = static_cast<int>(engine::Camera::kReferenceHeight);
    }
    // One frame object per size keeps the textures from one screenshot to the next.
    if (!frame_ || frame_->width() != width || frame_->height() != height)
        frame_ = std::make_unique<engine::sdl::SoftwareFrame>(width, height);
    return frame_->SavePng(runner_.engine(), file, error);
}

void HeadlessHost::Run() {
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    const auto step = std::chrono::duration<double>(runner_.frameTime());
    auto next = std::chrono::steady_clock::now();
    while (!g_stop && !runner_.engine().hasQuit()) {
        runner_.Frames(1);
        next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(step);
        std::this_thread::sleep_until(next);
    }
}
