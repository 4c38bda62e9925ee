#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

class Sequence;
using SequencePtr = std::shared_ptr<Sequence>;

// A timeline of tweens, intervals and callbacks played as one tween. Tweens added to it stop
// playing on their own; each takes its start value when the timeline reaches it, so a second
// move of the same value starts where the first one ended. Build it before it first plays.
// Its own ease is Linear unless set; loops and yoyo work as for any tween. The building calls
// return the sequence and the common setters a TweenPtr, so build first, then set:
//   Tweens::NewSequence()->Append(a)->Join(b)->AppendCallback(f)->SetLoops(2);
class Sequence final : public Tween {
public:
    Sequence();

    // At the end of the timeline.
    SequencePtr Append(TweenPtr tween);
    // At the start time of the last thing appended or inserted, side by side with it.
    SequencePtr Join(TweenPtr tween);
    SequencePtr Insert(float atSeconds, TweenPtr tween);
    SequencePtr AppendInterval(float seconds);
    // Delays everything already in the timeline.
    SequencePtr PrependInterval(float seconds);
    SequencePtr AppendCallback(std::function<void()> callback);
    SequencePtr InsertCallback(float atSeconds, std::function<void()> callback);

    size_t EntryCount() const { return entries_.size(); }

protected:
    void Evaluate(float progress, int loop, bool mirrored) override;
    void Rewind() override;

private:
    struct Entry {
        TweenPtr tween;
        std::function<void()> callback;
        double start = 0.0;
        double last = 0.0;
        bool touched = false;
        bool completed = false;
        bool fired = false;
    };

    SequencePtr Self();
    bool CanChange(const char* operation) const;
    bool CanAdd(const TweenPtr& tween, const char* operation) const;
    void AddTween(TweenPtr tween, double start);
    void GotoTime(double time);
    void VisitTween(Entry& entry, double time, bool forward);
    void VisitCallback(Entry& entry, double time, bool forward);

    std::vector<Entry> entries_;
    double lastStart_ = 0.0;
    double position_ = 0.0;
    int lastLoop_ = -1;
    bool lastMirrored_ = false;
};

} // namespace engine
