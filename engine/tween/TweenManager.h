#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

class Engine;

// Advances every playing tween of one engine once per frame, as a frame hook (after Update and
// routines), with the frame's time. A tween waits for the frame after the one it was created or
// restarted in, so a 0.5 s tween made at time t ends on the frame at which the clock reaches t + 0.5.
// Tweens may start, kill or restart tweens from their callbacks: the pass works on a snapshot and
// drops killed tweens after it.
class TweenManager {
public:
    explicit TweenManager(Engine& engine);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The manager of Engine::Current(), made (and hooked into its frames) on first use;
    // null when no engine is running.
    static TweenManager* Current();

    void Add(TweenPtr tween);
    void Update(float deltaSeconds);

    // Kill every tween; returns how many were active.
    int KillAll(bool complete = false);
    // Kill every tween whose target is `target` or a component of the game object `target`.
    int Kill(const Object* target, bool complete = false);
    std::vector<TweenPtr> TweensOf(const Object* target) const;
    bool IsTweening(const Object* target) const;
    // Active top-level tweens (those inside sequences are counted by their sequence).
    size_t ActiveCount() const;

private:
    static bool Matches(const Tween& tween, const Object* target);
    void Compact();

    Engine* engine_ = nullptr;
    std::vector<TweenPtr> tweens_;
    bool updating_ = false;
};

} // namespace engine
