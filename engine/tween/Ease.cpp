/*
 * Maps progress to an eased share by closed formulas, with both ends settled before any curve is
 * computed.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace engine {
namespace {
constexpr float kPi = 3.14159265358979323846f;
// Sets the depth of the swing: InBack dips to about -0.1 near t = 0.42, and OutBack peaks at about
// 1.1 near t = 0.58.
constexpr float kBack = 1.70158f;
} // namespace

float Easing::Evaluate(Ease ease, float t) {
    // NaN lands here too: it would otherwise poison every value it touches.
    if (!(t > 0.f)) return 0.f;
    // Exact, where the sine and cosine forms could be off by rounding.
    if (t >= 1.f) return 1.f;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.f - std::cos(t * kPi / 2.f);
        case Ease::OutSine: return std::sin(t * kPi / 2.f);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1.f) / 2.f;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2.f - t);
        case Ease::InOutQuad: {
            if (t < 0.5f) return 2.f * t * t;
            // u falls from 1 at the middle to 0 at the end: t = 0.75 gives u = 0.5 and 0.875.
            const float u = -2.f * t + 2.f;
            return 1.f - u * u / 2.f;
        }
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: {
            const float u = 1.f - t;
            return 1.f - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.f * t * t * t;
            const float u = -2.f * t + 2.f;
            return 1.f - u * u * u / 2.f;
        }
        case Ease::InBack: return (kBack + 1.f) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            const float u = t - 1.f;
            return 1.f + (kBack + 1.f) * u * u * u + kBack * u * u;
        }
    }
    // Reached by a value outside the enumerators, which then moves linearly.
    return t;
}

} // namespace engine
