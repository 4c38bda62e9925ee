/*
 * Plays tweens and callbacks at their places on one timeline, and is itself a tween. The building
 * calls add entries until the sequence starts or is killed; a refused call logs an error and still
 * returns the sequence, so a chain goes on. In play, Evaluate turns progress into a time and
 * GotoTime visits the entries in the direction of travel, which it tells from position_. Each
 * entry remembers how far it got, so that repeated visits don't repeat its effects.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {
constexpr double kTimeTolerance = 1e-5;
} // namespace

// Linear keeps the children at their own pace; another ease would warp the time of the whole
// timeline.
Sequence::Sequence() : Tween(0.0) { SetEaseValue(Ease::Linear); }

SequencePtr Sequence::Self() { return std::static_pointer_cast<Sequence>(shared_from_this()); }

bool Sequence::CanChange(const char* operation) const {
    if (HasStarted() || !IsActive()) {
        Log::Error(std::string("Sequence.") + operation + ": a sequence that has started or been killed cannot change");
        return false;
    }
    return true;
}

bool Sequence::CanAdd(const TweenPtr& tween, const char* operation) const {
    if (!CanChange(operation)) return false;
    if (!tween || tween.get() == this || tween->IsNested() || !tween->IsActive() || tween->HasStarted()) {
        Log::Error(std::string("Sequence.") + operation +
                   ": the tween is missing, killed, already started or already in a sequence");
        return false;
    }
    return true;
}

void Sequence::AddTween(TweenPtr tween, double start) {
    // From here CanAdd refuses this tween, so it can't sit in two sequences.
    tween->nested_ = true;
    const double end = start + tween->NestedLength();
    // The length only grows: a 1.5 s tween at 1 in a 3 s sequence ends at 2.5 and leaves it at 3.
    SetDurationValue(std::max(DurationValue(), end));
    Entry entry;
    entry.tween = std::move(tween);
    entry.start = start;
    entries_.push_back(std::move(entry));
}

SequencePtr Sequence::Append(TweenPtr tween) {
    if (CanAdd(tween, "Append")) {
        // Remembered for Join: after appending 2 s and then 1 s, a joined tween starts at 2,
        // beside the second.
        lastStart_ = DurationValue();
        AddTween(std::move(tween), lastStart_);
    }
    return Self();
}

SequencePtr Sequence::Join(TweenPtr tween) {
    if (CanAdd(tween, "Join")) AddTween(std::move(tween), lastStart_);
    return Self();
}

SequencePtr Sequence::Insert(float atSeconds, TweenPtr tween) {
    if (CanAdd(tween, "Insert")) {
        lastStart_ = std::max(0.0, static_cast<double>(atSeconds));
        AddTween(std::move(tween), lastStart_);
    }
    return Self();
}

SequencePtr Sequence::AppendInterval(float seconds) {
    if (CanChange("AppendInterval")) {
        lastStart_ = DurationValue();
        SetDurationValue(DurationValue() + std::max(0.0, static_cast<double>(seconds)));
    }
    return Self();
}

SequencePtr Sequence::PrependInterval(float seconds) {
    if (CanChange("PrependInterval")) {
        const double shift = std::max(0.0, static_cast<double>(seconds));
        for (auto& entry : entries_) entry.start += shift;
        // Moves with the entries, so a later Join still lines up with the same one.
        lastStart_ += shift;
        SetDurationValue(DurationValue() + shift);
    }
    return Self();
}

SequencePtr Sequence::AppendCallback(std::function<void()> callback) {
    return InsertCallback(static_cast<float>(DurationValue()), std::move(callback));
}

SequencePtr Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
    if (CanChange("InsertCallback")) {
        Entry entry;
        entry.callback = std::move(callback);
        entry.start = std::max(0.0, static_cast<double>(atSeconds));
        lastStart_ = entry.start;
        SetDurationValue(std::max(DurationValue(), entry.start));
        entries_.push_back(std::move(entry));
    }
    return Self();
}

// ---- playing ----------------------------------------------------------------------------

void Sequence::Evaluate(float progress, int loop, bool mirrored) {
    const double length = DurationValue();
    // The clamp holds an overshooting ease such as OutBack within the timeline.
    const double time = std::clamp(static_cast<double>(Easing::Evaluate(ease(), progress)) * length, 0.0, length);
    if (lastLoop_ >= 0 && loop != lastLoop_) {
        // Close the round we were in at its far end, so its children finish and its callbacks run.
        const bool ahead = loop > lastLoop_;
        // A plain round left forward, or a mirrored one left backward, ends at the full length;
        // the other two cases end at 0.
        const bool leftAtEnd = ahead != lastMirrored_;
        GotoTime(leftAtEnd ? length : 0.0);
        // A restarting round begins at the opposite end. Going forward, this jump back to 0
        // rewinds the children and re-arms the callbacks for the new round.
        if (loopType() == LoopType::Restart) GotoTime(ahead ? 0.0 : length);
    }
    GotoTime(time);
    lastLoop_ = loop;
    lastMirrored_ = mirrored;
}

void Sequence::Rewind() {
    GotoTime(0.0);
    lastLoop_ = 0;
    lastMirrored_ = false;
}

void Sequence::GotoTime(double time) {
    const bool forward = time >= position_;
    position_ = time;
    // Later entries go first when rewinding, so an earlier move of the same value has the last word.
    if (forward) {
        // Activity is checked before each entry, because a callback may kill the sequence midway.
        for (size_t i = 0; i < entries_.size() && IsActive(); ++i) {
            Entry& entry = entries_[i];
            if (entry.tween) {
                VisitTween(entry, time, true);
            } else {
                VisitCallback(entry, time, true);
            }
        }
    } else {
        for (size_t i = entries_.size(); i-- > 0 && IsActive();) {
            Entry& entry = entries_[i];
            if (entry.tween) {
                VisitTween(entry, time, false);
            } else {
                VisitCallback(entry, time, false);
            }
        }
    }
}

void Sequence::VisitTween(Entry& entry, double time, bool forward) {
    // A callback may drop this tween's last reference to the child: hold it for the visit.
    const TweenPtr child = entry.tween;
    if (!child->IsActive()) return;
    if (child->TargetLost()) {
        child->Kill(false);
        return;
    }
    const double length = child->NestedLength();
    const double local = time - entry.start;
    // A child whose turn has not come is left untouched. Once touched, it is instead clamped to 0,
    // which puts it back at its start on a rewind.
    if (!entry.touched && local < 0.0) return;
    double clamped = local <= 0.0 ? 0.0 : local;
    // Snaps to the end when rounding falls just short: 1.999995 of a 2 s child counts as 2, so it
    // still completes.
    if (clamped + kTimeTolerance >= length) clamped = length;
    // No movement means no update callback, as for a child resting at its end.
    if (entry.touched && clamped == entry.last) return;
    entry.touched = true;
    entry.last = clamped;
    child->elapsed_ = clamped;
    if (clamped >= length) {
        if (!child->started_) {
            child->started_ = true;
            child->Startup();
        }
        // Rounds count from 0, so a child with 3 loops finishes at the end of round 2.
        child->GotoRoundPoint(child->Endless() ? 0 : child->loops_ - 1, child->duration_);
    } else {
        child->GotoElapsed(clamped);
    }
    if (!child->IsActive() || !child->HasStarted()) return;
    // Copied first, as the callback may replace or clear the child's own while it runs.
    const auto update = child->onUpdate_;
    Invoke(update, "update");
    // Completion fires once per arrival at the end; moving back below the length re-arms it.
    if (forward && clamped >= length && !entry.completed) {
        entry.completed = true;
        child->complete_ = true;
        const auto done = child->onComplete_;
        Invoke(done, "completion");
    } else if (!forward && clamped < length) {
        entry.completed = false;
        child->complete_ = false;
    }
}

void Sequence::VisitCallback(Entry& entry, double time, bool forward) {
    if (forward) {
        // Callbacks fire going forward only. One at 2 s fires when time reaches 2, within the
        // tolerance, and not again until a backward move to 2 or earlier has re-armed it.
        if (!entry.fired && time + kTimeTolerance >= entry.start) {
            entry.fired = true;
            const auto callback = entry.callback;
            Invoke(callback, "sequence");
        }
    } else if (time <= entry.start + kTimeTolerance) {
        entry.fired = false;
    }
}

} // namespace engine
