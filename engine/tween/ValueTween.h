#pragma once
#include <functional>
#include <utility>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

// Exact at both ends: a + (b - a) * 1 can miss b by a rounding step.
inline float TweenLerp(float a, float b, float t) {
    if (t == 0.f) return a;
    if (t == 1.f) return b;
    return a + (b - a) * t;
}
inline Vec2 TweenLerp(Vec2 a, Vec2 b, float t) { return {TweenLerp(a.x, b.x, t), TweenLerp(a.y, b.y, t)}; }
inline Vec3 TweenLerp(Vec3 a, Vec3 b, float t) {
    return {TweenLerp(a.x, b.x, t), TweenLerp(a.y, b.y, t), TweenLerp(a.z, b.z, t)};
}
inline Color TweenLerp(Color a, Color b, float t) {
    return {TweenLerp(a.r, b.r, t), TweenLerp(a.g, b.g, t), TweenLerp(a.b, b.b, t), TweenLerp(a.a, b.a, t)};
}

// A tween of one value reached through a getter and a setter. The value goes in a straight line
// from the start (read on the first step) to the end, unless a shape says otherwise.
template <class T>
class ValueTween final : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;
    // The value at eased share t from the start value and the end value.
    using Shape = std::function<T(const T& start, const T& end, float t)>;
    // Adjusts the start and end values once the start is known (the shortest way of a rotation).
    using StartupAdjust = std::function<void(T& start, T& end)>;

    ValueTween(Getter getter, Setter setter, T endValue, float duration)
        : Tween(duration), getter_(std::move(getter)), setter_(std::move(setter)), end_(endValue) {}

    void SetShape(Shape shape) { shape_ = std::move(shape); }
    void SetStartupAdjust(StartupAdjust adjust) { adjust_ = std::move(adjust); }
    const T& startValue() const { return start_; }
    const T& endValue() const { return end_; }

protected:
    void Startup() override {
        if (getter_) start_ = getter_();
        if (adjust_) adjust_(start_, end_);
    }
    void Evaluate(float progress, int, bool) override {
        const float share = Easing::Evaluate(ease(), progress);
        const T value = shape_ ? shape_(start_, end_, share) : TweenLerp(start_, end_, share);
        if (setter_) setter_(value);
    }

private:
    Getter getter_;
    Setter setter_;
    T start_{};
    T end_{};
    Shape shape_;
    StartupAdjust adjust_;
};

} // namespace engine
