#pragma once
// Runs an engine's frames on the real clock until something has happened, for work that finishes on
// other threads or sockets. The timeout only bounds a failing test; nothing is measured by it.
#include <chrono>
#include <functional>
#include <thread>

#include "engine/core/Engine.h"

namespace lumivex::test {

inline bool RunFramesUntil(engine::Engine& engine, const std::function<bool()>& done,
                           std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        engine.Tick(1.0 / 60.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace lumivex::test
