/*
 * Keeps a list of tweens for each running engine and steps it from a frame hook. Current finds or
 * creates the manager, Add fills its list, Update steps the tweens and Compact drops those that
 * are killed or nested. Loops that can run callbacks walk a copy of the list and test each tween's
 * flags just before using it, since an earlier callback may have changed them. The queries test
 * the flags too, so entries still waiting for Compact are not reported.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace engine {
namespace {
struct Registration {
    const Engine* engine = nullptr;
    std::weak_ptr<TweenManager> manager;
};

// The engine's frame hook owns its manager, so the manager dies with the engine and a later
// engine at the same address finds an expired entry, not a stale manager.
std::vector<Registration>& Registry() {
    static std::vector<Registration> registry;
    return registry;
}
} // namespace

TweenManager::TweenManager(Engine& engine) : engine_(&engine) {}

TweenManager::~TweenManager() = default;

TweenManager* TweenManager::Current() {
    Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    auto& registry = Registry();
    // Expired entries go first, so the address comparison below only meets managers that are still
    // alive.
    registry.erase(std::remove_if(registry.begin(), registry.end(),
                                  [](const Registration& r) { return r.manager.expired(); }),
                   registry.end());
    // The raw pointer stays valid after the temporary lock ends because the frame hook holds its
    // own shared_ptr.
    for (const auto& r : registry)
        if (r.engine == engine)
            if (auto manager = r.manager.lock()) return manager.get();
    auto manager = std::make_shared<TweenManager>(*engine);
    registry.push_back(Registration{engine, manager});
    TweenManager* raw = manager.get();
    engine->AddFrameHook([manager](float deltaSeconds) { manager->Update(deltaSeconds); });
    return raw;
}

void TweenManager::Add(TweenPtr tween) {
    if (!tween || !tween->IsActive() || tween->IsNested()) return;
    // A tween listed twice would be stepped twice per frame and run at double speed.
    if (std::find(tweens_.begin(), tweens_.end(), tween) != tweens_.end()) return;
    tween->MarkStartFrame();
    tweens_.push_back(std::move(tween));
}

void TweenManager::Update(float deltaSeconds) {
    const uint64_t frame = engine_->frameCount();
    updating_ = true;
    // The copy also holds a reference to each tween, so one dropped by its own callback survives
    // until its step returns.
    const auto snapshot = tweens_;
    for (const auto& tween : snapshot) {
        // A tween stamped in frame 10 gets its first step in frame 11.
        if (!tween->IsActive() || tween->IsNested() || tween->startFrame_ >= frame) continue;
        tween->Step(deltaSeconds);
    }
    updating_ = false;
    Compact();
}

void TweenManager::Compact() {
    // A Kill made from a callback during Update leaves the list alone; Update compacts it once the
    // pass is over.
    if (updating_) return;
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(),
                                 [](const TweenPtr& t) { return !t->IsActive() || t->IsNested(); }),
                  tweens_.end());
}

int TweenManager::KillAll(bool complete) {
    int killed = 0;
    // Tweens added by completion callbacks are not in this copy, so they survive the call.
    const auto snapshot = tweens_;
    for (const auto& tween : snapshot) {
        if (!tween->IsActive() || tween->IsNested()) continue;
        tween->Kill(complete);
        ++killed;
    }
    Compact();
    return killed;
}

bool TweenManager::Matches(const Tween& tween, const Object* target) {
    const Object* own = tween.target();
    if (!own || !target) return false;
    if (own == target) return true;
    // The match works one way: a game object also finds tweens on its components, but a component
    // does not find tweens whose target is its game object.
    const auto* component = dynamic_cast<const Component*>(own);
    return component && static_cast<const Object*>(component->gameObject()) == target;
}

int TweenManager::Kill(const Object* target, bool complete) {
    if (!target) return 0;
    int killed = 0;
    const auto snapshot = tweens_;
    for (const auto& tween : snapshot) {
        if (!tween->IsActive() || tween->IsNested() || !Matches(*tween, target)) continue;
        tween->Kill(complete);
        ++killed;
    }
    Compact();
    return killed;
}

std::vector<TweenPtr> TweenManager::TweensOf(const Object* target) const {
    std::vector<TweenPtr> out;
    for (const auto& tween : tweens_)
        if (tween->IsActive() && !tween->IsNested() && Matches(*tween, target)) out.push_back(tween);
    return out;
}

// Stricter than TweensOf, which also returns paused tweens and finished ones kept without
// auto-kill.
bool TweenManager::IsTweening(const Object* target) const {
    for (const auto& tween : tweens_)
        if (tween->IsPlaying() && !tween->IsNested() && Matches(*tween, target)) return true;
    return false;
}

size_t TweenManager::ActiveCount() const {
    return static_cast<size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](const TweenPtr& t) {
        return t->IsActive() && !t->IsNested();
    }));
}

} // namespace engine
