#pragma once
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/core/Math.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/ValueTween.h"

namespace engine {

class Graphic;
class Image;
class Object;
class Transform;

// Making tweens. Every tween made here is already playing in the running engine's TweenManager.
// The shortcuts tween a part of an object (its game object for transforms, the widget for colours
// and fills); that object is the tween's target, so destroying it ends the tween quietly.
class Tweens {
public:
    // Any float, Vec2, Vec3 or Color value through a getter and a setter.
    template <class T>
    static TweenPtr To(std::type_identity_t<std::function<T()>> getter,
                       std::type_identity_t<std::function<void(T)>> setter, T endValue, float duration) {
        return Register(std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), endValue, duration));
    }
    static SequencePtr NewSequence();
    // Runs the action after `delay` seconds (a tween: Kill stops it, Kill(true) runs it now).
    static TweenPtr DelayedCall(float delay, std::function<void()> action);

    // Positions: world or local, whole or along one axis.
    static TweenPtr DOMove(Transform* transform, Vec3 endValue, float duration);
    static TweenPtr DOLocalMove(Transform* transform, Vec3 endValue, float duration);
    static TweenPtr DOMoveX(Transform* transform, float endValue, float duration);
    static TweenPtr DOLocalMoveX(Transform* transform, float endValue, float duration);
    static TweenPtr DOLocalMoveY(Transform* transform, float endValue, float duration);
    static TweenPtr DOScale(Transform* transform, float endValue, float duration);
    static TweenPtr DOScale(Transform* transform, Vec3 endValue, float duration);
    // Rotation about z in degrees, the shortest way round (350 to 10 turns +20).
    static TweenPtr DORotate(Transform* transform, float endDegrees, float duration);
    static TweenPtr DOLocalRotate(Transform* transform, float endDegrees, float duration);
    // The rectangle's size.
    static TweenPtr DOSize(Transform* transform, Vec2 endValue, float duration);
    // A shake of the local position around where it is, dying out and ending exactly there.
    // vibrato: full swings over the duration.
    static TweenPtr DOShakePosition(Transform* transform, float duration, Vec3 strength, int vibrato = 10);
    // A springy push of the scale towards start + punch and back, ending exactly at the start.
    static TweenPtr DOPunchScale(Transform* transform, Vec3 punch, float duration, int vibrato = 10);

    // Widget colour: alpha only, the whole colour, and an image's fill amount.
    static TweenPtr DOFade(Graphic* graphic, float endAlpha, float duration);
    static TweenPtr DOColor(Graphic* graphic, Color endValue, float duration);
    static TweenPtr DOFillAmount(Image* image, float endValue, float duration);

    // The running engine's TweenManager shortcuts.
    static int Kill(const Object* target, bool complete = false);
    static int Kill(const Transform* transform, bool complete = false);
    static int KillAll(bool complete = false);
    static bool IsTweening(const Object* target);

    // Reduced motion, for players who need calm screens: moves, turns, scales, shakes, punches,
    // sizes and fills made from then on are instant (their end state and completion action come
    // on the next frame; an endless one rests at its start), fades are quick. Colours are untouched.
    static bool ReducedMotion() { return reducedMotion_; }
    static void SetReducedMotion(bool on);
    static constexpr float kQuickFadeSeconds = 0.15f;
    // A motion's duration under the current setting: 0 with reduced motion.
    static float MotionSeconds(float seconds);
    static float FadeSeconds(float seconds);

    // The shortest signed turn from one angle to another, in -180..180.
    static float DeltaAngle(float fromDegrees, float toDegrees);

private:
    static TweenPtr Register(TweenPtr tween);
    static inline bool reducedMotion_ = false;
    static TweenPtr Rotation(Transform* transform, float endDegrees, float duration, bool local);
};

} // namespace engine
