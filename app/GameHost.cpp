/*
 * Gives access to the engine and settings through process(), and paces frames on the steady clock
 * through the virtual Frames and ended.
 */
#include "app/GameHost.h"

#include <chrono>
#include <thread>

#include "engine/backend/headless/HeadlessRunner.h"

engine::Engine& GameHost::engine() { return process().engine(); }

engine::SettingsStore& GameHost::settings() { return process().settings(); }

GameHost::Paced GameHost::RunPaced(int frames, double realSeconds, const std::function<bool()>& done) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto step = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(process().frameTime()));
    const auto deadline = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(realSeconds));
    auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
    auto next = start;
    for (int i = 0; i < frames && !ended(); ++i) {
        if (done && done()) return {elapsed(), true};
        if (Clock::now() >= deadline) break;
        Frames(1);
        // The due time grows by whole steps from the start, not from now, so after a slow frame
        // the following sleeps return at once until the pace is regained.
        next += step;
        std::this_thread::sleep_until(std::min(next, deadline));
    }
    return {elapsed(), done && done()};
}
