/*
 * Turns elapsed seconds into the state a tween shows and runs its callbacks around that. Step
 * moves elapsed_ forwards or back, GotoElapsed splits it into a round and a point inside that
 * round, and GotoRoundPoint turns these into the progress handed to the virtual Evaluate. started_
 * lets Startup run once, ahead of the first state shown. The control methods and the stepping
 * share active_, playing_ and complete_; callbacks may change these flags, so Step and
 * FinishForward read them again afterwards.
 */
#include "engine/tween/Tween.h"

#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
// Frame times summed as floats miss a round end by a few millionths; closer than this counts as there.
constexpr double kEndTolerance = 1e-5;
} // namespace

Tween::Tween(double duration) {
    SetDurationValue(duration);
    MarkStartFrame();
}

TweenPtr Tween::SetEase(Ease ease) {
    ease_ = ease;
    return shared_from_this();
}

TweenPtr Tween::SetDelay(float seconds) {
    delay_ = seconds > 0.f ? seconds : 0.0;
    return shared_from_this();
}

TweenPtr Tween::SetLoops(int loops, LoopType type) {
    // Endless() tests only the sign, so any negative count is stored as -1. Zero becomes one
    // round, which keeps loops_ - 1 a valid round index for a finite tween.
    loops_ = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    loopType_ = type;
    return shared_from_this();
}

TweenPtr Tween::SetAutoKill(bool autoKill) {
    autoKill_ = autoKill;
    return shared_from_this();
}

TweenPtr Tween::SetTarget(Object* target) {
    // Kept apart from target_, which reads as null both when no target was set and when the target
    // is gone; TargetLost has to tell the two apart.
    hasTarget_ = target != nullptr;
    target_ = target;
    return shared_from_this();
}

TweenPtr Tween::OnComplete(std::function<void()> action) {
    onComplete_ = std::move(action);
    return shared_from_this();
}

TweenPtr Tween::OnUpdate(std::function<void()> action) {
    onUpdate_ = std::move(action);
    return shared_from_this();
}

void Tween::Invoke(const std::function<void()>& action, const char* what) {
    if (!action) return;
    try {
        action();
    } catch (const std::exception& e) {
        Log::Error(std::string("Tween ") + what + " callback failed: " + e.what());
    } catch (...) {
        Log::Error(std::string("Tween ") + what + " callback failed");
    }
}

// TweenManager::Update skips a tween until the frame count has passed this stamp, so one created
// or restarted during a frame does not also receive that frame's time.
void Tween::MarkStartFrame() {
    if (const Engine* e = Engine::Current()) startFrame_ = e->frameCount();
}

double Tween::FullDuration() const {
    if (Endless()) return std::numeric_limits<double>::infinity();
    // The delay counts once, not per round: a 0.2 s delay with three rounds of 0.5 s gives 1.7 s.
    return delay_ + duration_ * loops_;
}

double Tween::NestedLength() const { return delay_ + duration_ * (Endless() ? 1 : loops_); }

// ---- control ----------------------------------------------------------------------------

void Tween::Kill(bool complete) {
    if (!active_) return;
    if (complete && !complete_ && !TargetLost()) {
        GotoEnd();
        // Set before the callback, so a Kill(true) or Complete() called inside it does not run the
        // completion a second time.
        complete_ = true;
        playing_ = false;
        const auto action = onComplete_;
        Invoke(action, "completion");
    }
    // Cleared after the callback, so a Restart made there does not keep the tween alive.
    active_ = false;
    playing_ = false;
}

void Tween::Complete() {
    if (!active_ || complete_) return;
    if (TargetLost()) {
        Kill(false);
        return;
    }
    GotoEnd();
    if (active_) FinishForward();
}

void Tween::Pause() { playing_ = false; }

void Tween::Play() {
    if (active_ && !complete_) playing_ = true;
}

void Tween::TogglePause() {
    if (playing_) {
        Pause();
    } else {
        Play();
    }
}

void Tween::Restart() {
    if (!active_ || nested_) return;
    elapsed_ = 0.0;
    complete_ = false;
    backwards_ = false;
    playing_ = true;
    // started_ stays set, so Startup does not run again and the start values taken the first time
    // are reused.
    Rewind();
    MarkStartFrame();
}

void Tween::PlayForward() {
    if (!active_ || nested_) return;
    backwards_ = false;
    if (!complete_) playing_ = true;
    MarkStartFrame();
}

void Tween::PlayBackwards() {
    if (!active_ || nested_) return;
    backwards_ = true;
    complete_ = false;
    // At zero there is nothing to run back through, so the tween stays stopped.
    playing_ = elapsed_ > 0.0;
    MarkStartFrame();
}

void Tween::Rewind() {
    if (started_) GotoRoundPoint(0, 0.0);
}

// ---- stepping ---------------------------------------------------------------------------

void Tween::Step(double deltaSeconds) {
    if (!active_) return;
    // Paused and finished tweens are checked too, so a kept tween does not outlive its target.
    if (TargetLost()) {
        Kill(false);
        return;
    }
    if (!playing_) return;
    if (!backwards_) {
        if (complete_) return;
        double next = elapsed_ + deltaSeconds;
        // With a 0.5 s tween, a sum of 0.499995 already counts as the end; without the tolerance
        // it would need one more frame.
        const bool atEnd = !Endless() && next + kEndTolerance >= FullDuration();
        if (atEnd) next = FullDuration();
        elapsed_ = next;
        if (atEnd) {
            GotoEnd();
        } else {
            GotoElapsed(elapsed_);
        }
        if (!active_) return;
        // During the first delay nothing has been shown yet, so no update is reported.
        if (started_) {
            // A copy is called so that the callback can replace its own handler through OnUpdate
            // while it runs.
            const auto update = onUpdate_;
            Invoke(update, "update");
        }
        if (atEnd && active_) FinishForward();
    } else {
        double next = elapsed_ - deltaSeconds;
        const bool atStart = next <= kEndTolerance;
        if (atStart) next = 0.0;
        elapsed_ = next;
        GotoElapsed(elapsed_);
        if (!active_) return;
        if (started_) {
            const auto update = onUpdate_;
            Invoke(update, "update");
        }
        // The update callback may have called PlayForward; in that case the tween keeps playing.
        if (atStart && backwards_) playing_ = false;
    }
}

void Tween::GotoElapsed(double elapsed) {
    if (elapsed < delay_) {
        // Inside the delay only a tween that has already run shows anything: its start.
        if (started_) GotoRoundPoint(0, 0.0);
        return;
    }
    if (!started_) {
        started_ = true;
        Startup();
        if (!active_) return;
    }
    if (duration_ <= 0.0) {
        // An endless repeat of no length (a pulse under reduced motion) has no end to show: it
        // rests at its start.
        if (Endless()) {
            Evaluate(0.f, 0, false);
            return;
        }
        // The last round decides what a tween of no length shows. With two yoyo rounds that is
        // round 1, a mirrored one, so progress 1 turns into 0 and the tween rests at its start.
        GotoRoundPoint(loops_ - 1, 0.0);
        return;
    }
    const double local = elapsed - delay_;
    // With a 0.2 s delay and 0.5 s rounds, 0.9 s elapsed leaves 0.7 s: round 1, 0.2 s in, progress
    // 0.4. In a yoyo that round is mirrored and shows 0.6.
    int loop = static_cast<int>(std::floor(local / duration_));
    double inner = local - loop * duration_;
    if (!Endless() && loop >= loops_) {
        loop = loops_ - 1;
        inner = duration_;
    }
    GotoRoundPoint(loop, inner);
}

void Tween::GotoRoundPoint(int loop, double inner) {
    const bool mirrored = loopType_ == LoopType::Yoyo && loop % 2 == 1;
    float progress = duration_ > 0.0 ? static_cast<float>(inner / duration_) : 1.f;
    if (progress > 1.f) progress = 1.f;
    if (progress < 0.f) progress = 0.f;
    Evaluate(mirrored ? 1.f - progress : progress, loop, mirrored);
}

void Tween::GotoEnd() {
    if (!started_) {
        started_ = true;
        Startup();
        if (!active_) return;
    }
    if (!Endless()) {
        elapsed_ = FullDuration();
        GotoRoundPoint(loops_ - 1, duration_);
        return;
    }
    // An endless tween ends the round it is in, on its end value (a backward yoyo round goes one further).
    int loop = duration_ > 0.0 ? static_cast<int>(std::floor((elapsed_ - delay_) / duration_)) : 0;
    // elapsed_ can still lie inside the delay, which makes the round negative.
    if (loop < 0) loop = 0;
    // With 1 s rounds, no delay and 1.4 s played, round 1 runs backward, so round 2 is shown at
    // its end and elapsed_ becomes 3.
    if (loopType_ == LoopType::Yoyo && loop % 2 == 1) ++loop;
    elapsed_ = delay_ + (loop + 1) * duration_;
    GotoRoundPoint(loop, duration_);
}

void Tween::FinishForward() {
    // Set before the callback, because a Restart inside it clears complete_ and so escapes the
    // auto-kill below.
    complete_ = true;
    playing_ = false;
    const auto action = onComplete_;
    Invoke(action, "completion");
    // The callback may have restarted or killed it.
    if (autoKill_ && active_ && complete_) {
        active_ = false;
    }
}

} // namespace engine
