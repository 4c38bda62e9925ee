#pragma once
#include <memory>

namespace engine {

// Drains MainThreadQueue::Shared() once per frame of the current engine, from a frame hook.
class MainThreadPump {
public:
    // Hooks the pump into Engine::Current() on first use and returns a token that lives as long as that
    // engine's hook: work meant for this engine checks it and is dropped once the engine has ended.
    // An empty token when no engine is running.
    static std::weak_ptr<const void> Ensure();
};

} // namespace engine
