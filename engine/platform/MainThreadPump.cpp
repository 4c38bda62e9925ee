#include "engine/platform/MainThreadPump.h"

#include "engine/core/Engine.h"
#include "engine/platform/MainThreadQueue.h"

#include <vector>

namespace engine {
namespace {

struct Registration {
    const Engine* engine = nullptr;
    std::weak_ptr<const void> token;
};

// The hook owns the token, so a later engine at the same address finds an expired entry.
std::vector<Registration>& Registry() {
    static std::vector<Registration> registry;
    return registry;
}

} // namespace

std::weak_ptr<const void> MainThreadPump::Ensure() {
    Engine* engine = Engine::Current();
    if (!engine) return {};
    auto& registry = Registry();
    std::erase_if(registry, [](const Registration& r) { return r.token.expired(); });
    for (const auto& r : registry)
        if (r.engine == engine) return r.token;
    auto token = std::make_shared<int>(0);
    registry.push_back(Registration{engine, token});
    engine->AddFrameHook([token](float) { MainThreadQueue::Shared().Drain(); });
    return token;
}

} // namespace engine
