/*
 * Builds ready-made tweens for transforms, graphics and images and hands them to the current
 * TweenManager. Most factories pass a getter and a setter to TransformTween or GraphicTween, which
 * wrap them in a ValueTween that looks its object up again on every access, and then call
 * Register. Rotation, shake and punch also install a start adjustment and a shape that replace the
 * plain run from start to end. The reduced motion setting is applied to durations while a tween is
 * being built, and the kill and query calls at the end go to the manager.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace engine {
namespace {
constexpr float kTwoPi = 6.28318530717958647692f;

// Returned for a missing target so that chained setters still work; it never plays.
TweenPtr Inert(const char* operation) {
    Log::Error(std::string("Tweens.") + operation + ": no target to tween");
    auto tween = std::make_shared<ValueTween<float>>(nullptr, nullptr, 0.f, 0.f);
    tween->Kill();
    return tween;
}

// A swing around the start that dies out and is exactly zero at both ends.
Vec3 Swing(Vec3 strength, int vibrato, float t) {
    // Any t outside the open range 0..1 gives no offset, so the value rests exactly on its start
    // at both ends.
    if (t <= 0.f || t >= 1.f) return {};
    const float swings = static_cast<float>(vibrato < 1 ? 1 : vibrato);
    const float fade = 1.f - t;
    // y swings twice as fast as x and z, so the path is not a straight line. With vibrato 1 and t
    // = 0.25, x is at 0.75 of its strength while y passes through about zero.
    return {strength.x * std::sin(kTwoPi * swings * t) * fade, strength.y * std::sin(2.f * kTwoPi * swings * t) * fade,
            strength.z * std::sin(kTwoPi * swings * t) * fade};
}

// Tween of a transform value, reached through the game object so a destroyed one is never touched.
template <class T, class Get, class Set>
TweenPtr TransformTween(Transform* transform, T end, float duration, Get get, Set set) {
    // Applied here, so every tween built through this helper has zero length under reduced motion
    // and shows its final state on its first playing step.
    duration = Tweens::MotionSeconds(duration);
    GameObject* owner = transform->gameObject();
    Ref<GameObject> ref(owner);
    auto tween = std::make_shared<ValueTween<T>>(
        [ref, get]() -> T {
            GameObject* o = ref.get();
            return o ? get(*o->transform()) : T{};
        },
        [ref, set](T value) {
            if (GameObject* o = ref.get()) set(*o->transform(), value);
        },
        end, duration);
    // The target is the game object, not the transform; Kill(const Transform*) relies on this when
    // it passes the game object on.
    tween->SetTarget(owner);
    return tween;
}

// Leaves the duration as given: each caller decides how reduced motion affects it. The target is
// the graphic itself, so the tween can be killed through the graphic alone.
template <class T, class Get, class Set>
TweenPtr GraphicTween(Graphic* graphic, T end, float duration, Get get, Set set) {
    Ref<Graphic> ref(graphic);
    auto tween = std::make_shared<ValueTween<T>>(
        [ref, get]() -> T {
            Graphic* g = ref.get();
            return g ? get(*g) : T{};
        },
        [ref, set](T value) {
            if (Graphic* g = ref.get()) set(*g, value);
        },
        end, duration);
    tween->SetTarget(graphic);
    return tween;
}
} // namespace

// Durations are fixed when a tween is built, so a switch affects only tweens created afterwards.
void Tweens::SetReducedMotion(bool on) { reducedMotion_ = on; }

float Tweens::MotionSeconds(float seconds) { return reducedMotion_ ? 0.f : seconds; }

// Under reduced motion a fade is capped rather than removed; one already shorter than the cap
// keeps its length.
float Tweens::FadeSeconds(float seconds) { return reducedMotion_ ? std::min(seconds, kQuickFadeSeconds) : seconds; }

TweenPtr Tweens::Register(TweenPtr tween) {
    if (TweenManager* manager = TweenManager::Current()) {
        manager->Add(tween);
    } else {
        // The tween is still returned, so setters can be chained, but nothing adds it to a manager
        // that is created later.
        Log::Error("Tweens: no engine is running, the tween will not play");
    }
    return tween;
}

SequencePtr Tweens::NewSequence() {
    auto sequence = std::make_shared<Sequence>();
    // Registered while still empty. The manager does not step it in the frame it was created,
    // which leaves the rest of that frame to build it.
    Register(sequence);
    return sequence;
}

// The wait is the tween's duration and the action is its completion callback, so Kill() cancels
// the call and Kill(true) runs it at once. Reduced motion does not shorten the wait.
TweenPtr Tweens::DelayedCall(float delay, std::function<void()> action) {
    auto tween = std::make_shared<ValueTween<float>>(nullptr, nullptr, 0.f, delay);
    tween->SetEase(Ease::Linear);
    tween->OnComplete(std::move(action));
    return Register(tween);
}

TweenPtr Tweens::DOMove(Transform* transform, Vec3 endValue, float duration) {
    if (!transform) return Inert("DOMove");
    return Register(TransformTween(
        transform, endValue, duration, [](Transform& t) { return t.position(); },
        [](Transform& t, Vec3 v) { t.SetPosition(v); }));
}

TweenPtr Tweens::DOLocalMove(Transform* transform, Vec3 endValue, float duration) {
    if (!transform) return Inert("DOLocalMove");
    return Register(TransformTween(
        transform, endValue, duration, [](Transform& t) { return t.localPosition(); },
        [](Transform& t, Vec3 v) { t.SetLocalPosition(v); }));
}

TweenPtr Tweens::DOMoveX(Transform* transform, float endValue, float duration) {
    if (!transform) return Inert("DOMoveX");
    return Register(TransformTween(
        transform, endValue, duration, [](Transform& t) { return t.position().x; },
        [](Transform& t, float x) {
            // The position is read afresh on each step and only x is replaced, so another tween
            // can move y or z at the same time.
            Vec3 p = t.position();
            p.x = x;
            t.SetPosition(p);
        }));
}

TweenPtr Tweens::DOLocalMoveX(Transform* transform, float endValue, float duration) {
    if (!transform) return Inert("DOLocalMoveX");
    return Register(TransformTween(
        transform, endValue, duration, [](Transform& t) { return t.localPosition().x; },
        [](Transform& t, float x) {
            Vec3 p = t.localPosition();
            p.x = x;
            t.SetLocalPosition(p);
        }));
}

TweenPtr Tweens::DOLocalMoveY(Transform* transform, float endValue, float duration) {
    if (!transform) return Inert("DOLocalMoveY");
    return Register(TransformTween(
        transform, endValue, duration, [](Transform& t) { return t.localPosition().y; },
        [](Transform& t, float y) {
            Vec3 p = t.localPosition();
            p.y = y;
            t.SetLocalPosition(p);
        }));
}

TweenPtr Tweens::DOScale(Transform* transform, float endValue, float duration) {
    return DOScale(transform, Vec3{endValue, endValue, endValue}, duration);
}

TweenPtr Tweens::DOScale(Transform* transform, Vec3 endValue, float duration) {
    if (!transform) return Inert("DOScale");
    return Register(TransformTween(
        transform, endValue, duration, [](Transform& t) { return t.localScale(); },
        [](Transform& t, Vec3 v) { t.SetLocalScale(v); }));
}

// Gives the shortest signed turn, above -180 and up to 180. From 350 to 10 the remainder is -340,
// which becomes 20; from 10 to 350 it is 340, which becomes -20. An exact half turn comes out as
// +180 in both directions.
float Tweens::DeltaAngle(float fromDegrees, float toDegrees) {
    float turn = std::fmod(toDegrees - fromDegrees, 360.f);
    if (turn < 0.f) turn += 360.f;
    if (turn > 180.f) turn -= 360.f;
    return turn;
}

TweenPtr Tweens::Rotation(Transform* transform, float endDegrees, float duration, bool local) {
    auto tween = TransformTween(
        transform, endDegrees, duration,
        [local](Transform& t) { return local ? t.localRotationZ() : t.rotationZ(); },
        [local](Transform& t, float degrees) {
            if (local) {
                t.SetLocalRotationZ(degrees);
            } else {
                t.SetRotationZ(degrees);
            }
        });
    // The cast holds because endDegrees is a float, which makes TransformTween build a
    // ValueTween<float>. Changing that type means changing the cast too.
    auto* value = static_cast<ValueTween<float>*>(tween.get());
    // The end depends on the start angle, which is not known while the tween is being built. Going
    // from 350 to 10, the end becomes 370, so the turn passes 360 instead of running back through
    // 180.
    value->SetStartupAdjust([](float& start, float& end) { end = start + DeltaAngle(start, end); });
    // The turn runs through start + delta; the last step lands on the asked angle itself.
    value->SetShape([endDegrees](const float& start, const float& end, float t) {
        // In that example the last step sets 10, not 370.
        return t == 1.f ? endDegrees : TweenLerp(start, end, t);
    });
    return Register(tween);
}

TweenPtr Tweens::DORotate(Transform* transform, float endDegrees, float duration) {
    if (!transform) return Inert("DORotate");
    return Rotation(transform, endDegrees, duration, false);
}

TweenPtr Tweens::DOLocalRotate(Transform* transform, float endDegrees, float duration) {
    if (!transform) return Inert("DOLocalRotate");
    return Rotation(transform, endDegrees, duration, true);
}

TweenPtr Tweens::DOSize(Transform* transform, Vec2 endValue, float duration) {
    if (!transform) return Inert("DOSize");
    return Register(TransformTween(
        transform, endValue, duration, [](Transform& t) { return t.size(); },
        [](Transform& t, Vec2 v) { t.SetSize(v); }));
}

TweenPtr Tweens::DOShakePosition(Transform* transform, float duration, Vec3 strength, int vibrato) {
    if (!transform) return Inert("DOShakePosition");
    auto tween = TransformTween(
        transform, Vec3{}, duration, [](Transform& t) { return t.localPosition(); },
        [](Transform& t, Vec3 v) { t.SetLocalPosition(v); });
    auto* value = static_cast<ValueTween<Vec3>*>(tween.get());
    // The Vec3{} given as end value is only a placeholder; the shape below works from the start
    // alone.
    value->SetStartupAdjust([](Vec3& start, Vec3& end) { end = start; });
    value->SetShape([strength, vibrato](const Vec3& start, const Vec3&, float t) {
        // Under reduced motion the tween has no length and goes straight to t = 1, where the swing
        // is zero, so the object stays where it is.
        return start + Swing(strength, vibrato, t);
    });
    // Replaces the default OutQuad, which would crowd the swings into the early part of the
    // duration.
    tween->SetEase(Ease::Linear);
    return Register(tween);
}

TweenPtr Tweens::DOPunchScale(Transform* transform, Vec3 punch, float duration, int vibrato) {
    if (!transform) return Inert("DOPunchScale");
    auto tween = TransformTween(
        transform, Vec3{}, duration, [](Transform& t) { return t.localScale(); },
        [](Transform& t, Vec3 v) { t.SetLocalScale(v); });
    auto* value = static_cast<ValueTween<Vec3>*>(tween.get());
    value->SetStartupAdjust([](Vec3& start, Vec3& end) { end = start; });
    value->SetShape([punch, vibrato](const Vec3& start, const Vec3&, float t) {
        if (t <= 0.f || t >= 1.f) return start;
        // All axes share one swing, unlike in Swing. With vibrato 2 and t = 0.125 the sine is 1
        // and the fade 0.875, so a punch of 0.2 takes a scale of 1 to 1.175.
        const float swing = std::sin(kTwoPi * static_cast<float>(vibrato < 1 ? 1 : vibrato) * t) * (1.f - t);
        return start + punch * swing;
    });
    tween->SetEase(Ease::Linear);
    return Register(tween);
}

TweenPtr Tweens::DOFade(Graphic* graphic, float endAlpha, float duration) {
    if (!graphic) return Inert("DOFade");
    return Register(GraphicTween(
        graphic, endAlpha, FadeSeconds(duration), [](Graphic& g) { return g.color().a; },
        [](Graphic& g, float a) {
            // Only alpha is replaced, on the colour as it is at this step, so colour changes made
            // elsewhere during the fade are kept.
            Color c = g.color();
            c.a = a;
            g.SetColor(c);
        }));
}

// Writes alpha as well, so when it runs beside DOFade on the same graphic, the one stepped later
// in the frame decides the alpha. The duration is not changed by reduced motion.
TweenPtr Tweens::DOColor(Graphic* graphic, Color endValue, float duration) {
    if (!graphic) return Inert("DOColor");
    return Register(GraphicTween(
        graphic, endValue, duration, [](Graphic& g) { return g.color(); },
        [](Graphic& g, Color c) { g.SetColor(c); }));
}

TweenPtr Tweens::DOFillAmount(Image* image, float endValue, float duration) {
    if (!image) return Inert("DOFillAmount");
    Ref<Image> ref(image);
    auto tween = std::make_shared<ValueTween<float>>(
        [ref]() {
            Image* i = ref.get();
            return i ? i->fillAmount() : 0.f;
        },
        [ref](float v) {
            if (Image* i = ref.get()) i->SetFillAmount(v);
        },
        endValue, MotionSeconds(duration));
    // The target is the image, so its destruction ends the tween and Kill(image) finds it.
    tween->SetTarget(image);
    return Register(tween);
}

int Tweens::Kill(const Object* target, bool complete) {
    TweenManager* manager = TweenManager::Current();
    return manager ? manager->Kill(target, complete) : 0;
}

// Reaches more than movement: tweens on other components of the same game object are killed as
// well.
int Tweens::Kill(const Transform* transform, bool complete) {
    return transform ? Kill(transform->gameObject(), complete) : 0;
}

int Tweens::KillAll(bool complete) {
    TweenManager* manager = TweenManager::Current();
    return manager ? manager->KillAll(complete) : 0;
}

// False when no engine is running, and also for a null target, which matches no tween.
bool Tweens::IsTweening(const Object* target) {
    const TweenManager* manager = TweenManager::Current();
    return manager && manager->IsTweening(target);
}

} // namespace engine
