#pragma once

namespace engine {

// Easing curves: how a tween's progress (0..1 of its time) maps to the share of the way covered.
// OutQuad is the default of every value tween.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,   // pulls back a little before it goes
    OutBack,  // overshoots a little and settles
};

class Easing {
public:
    // The eased share for a progress t; exactly 0 at t <= 0 and exactly 1 at t >= 1.
    static float Evaluate(Ease ease, float t);
};

} // namespace engine
