#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"

namespace engine {

class Tween;
using TweenPtr = std::shared_ptr<Tween>;

// How a repeated tween starts its next round: from the start again, or back the other way.
enum class LoopType { Restart, Yoyo };

// An animation of values over time, advanced by the TweenManager once per frame.
// It starts playing when created and takes its start value on its first step (after any delay),
// so it always begins "from wherever the value is". Setters chain:
//   Tweens::DOLocalMoveY(t, 0.f, 0.5f)->SetEase(Ease::OutCubic)->OnComplete(done);
// A finished tween is killed (dropped) unless auto-kill is off; then it stays, can be restarted
// or played backwards, and reports IsComplete(). A tween with a target ends quietly (killed, no
// callback) once the target object is destroyed.
class Tween : public std::enable_shared_from_this<Tween> {
public:
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    TweenPtr SetEase(Ease ease);
    TweenPtr SetDelay(float seconds);
    // loops: number of rounds, -1 for endless.
    TweenPtr SetLoops(int loops, LoopType type = LoopType::Restart);
    TweenPtr SetAutoKill(bool autoKill);
    TweenPtr SetTarget(Object* target);
    TweenPtr OnComplete(std::function<void()> action);
    // Runs after every step that changed the value.
    TweenPtr OnUpdate(std::function<void()> action);

    // Stops the tween for good. Without complete the value stays where it is and no callback
    // runs; with complete it first jumps to the end and runs OnComplete.
    void Kill(bool complete = false);
    // Jumps to the end and runs OnComplete; an auto-kill tween is then killed.
    void Complete();
    void Pause();
    // Resumes a paused tween (a complete one stays complete).
    void Play();
    void TogglePause();
    // Back to the start value and plays again from the beginning; not for killed tweens.
    void Restart();
    void PlayForward();
    // Plays towards the start; it stops there (paused, no callback).
    void PlayBackwards();

    bool IsActive() const { return active_; }
    bool IsPlaying() const { return active_ && playing_ && !complete_; }
    bool IsComplete() const { return complete_; }
    bool IsBackwards() const { return backwards_; }
    bool IsNested() const { return nested_; }
    bool HasStarted() const { return started_; }
    Ease ease() const { return ease_; }
    // One round, without the delay.
    float Duration() const { return static_cast<float>(duration_); }
    float Delay() const { return static_cast<float>(delay_); }
    int Loops() const { return loops_; }
    LoopType loopType() const { return loopType_; }
    bool autoKill() const { return autoKill_; }
    // Seconds played, delay included.
    float Elapsed() const { return static_cast<float>(elapsed_); }
    // The target, null when there is none or it is gone.
    Object* target() const { return target_.get(); }
    bool hasTarget() const { return hasTarget_; }

protected:
    explicit Tween(double duration);

    // Takes the start values; runs once, on the first step after the delay.
    virtual void Startup() {}
    // Shows the state at `progress` (0..1) of round `loop`; mirrored marks a backward round of a yoyo.
    virtual void Evaluate(float progress, int loop, bool mirrored) = 0;
    // Shows the very start again (Restart, PlayBackwards to the start).
    virtual void Rewind();

    void SetDurationValue(double seconds) { duration_ = seconds < 0.0 ? 0.0 : seconds; }
    double DurationValue() const { return duration_; }
    void SetEaseValue(Ease ease) { ease_ = ease; }
    // Guards a callback: an exception is logged, never passed on.
    static void Invoke(const std::function<void()>& action, const char* what);

private:
    friend class TweenManager;
    friend class Sequence;

    void Step(double deltaSeconds);
    // Shows the state at `elapsed` seconds (delay included).
    void GotoElapsed(double elapsed);
    void GotoRoundPoint(int loop, double inner);
    void GotoEnd();
    void FinishForward();
    bool TargetLost() const { return hasTarget_ && !target_.get(); }
    bool Endless() const { return loops_ < 0; }
    double FullDuration() const;
    // The length inside a sequence: an endless tween counts one round there.
    double NestedLength() const;
    void MarkStartFrame();

    double duration_ = 0.0;
    double delay_ = 0.0;
    double elapsed_ = 0.0;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    Ease ease_ = Ease::OutQuad;
    bool autoKill_ = true;
    bool active_ = true;
    bool playing_ = true;
    bool complete_ = false;
    bool started_ = false;
    bool backwards_ = false;
    bool nested_ = false;
    bool hasTarget_ = false;
    Ref<Object> target_;
    uint64_t startFrame_ = 0;
    std::function<void()> onComplete_;
    std::function<void()> onUpdate_;
};

} // namespace engine
