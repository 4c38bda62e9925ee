/*
 * Moves a panel between its resting local y and TargetPositionY. Show and Hide both make sure the
 * resting y is known, build a tween and pass it to StartAnimation; the forms without an argument
 * pass an empty action.
 */
#include "game/categories/DialogCntrl.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

void DialogCntrl::Start() { RecordRestingPlace(); }

// A panel shown or hidden before its first frame must still know where it rests.
void DialogCntrl::RecordRestingPlace() {
    // Only the first call records. Taken again while the panel is shown, the y would be the shown
    // one, and Hide would have nowhere to go.
    if (_recorded) return;
    _containerPositionY = transform()->localPosition().y;
    _recorded = true;
}

void DialogCntrl::Show(std::function<void()> actionOnComplete) {
    RecordRestingPlace();
    StartAnimation(CreateShowAnimation(std::move(actionOnComplete)));
}

void DialogCntrl::Hide() { Hide(nullptr); }

void DialogCntrl::Show() { Show(nullptr); }

void DialogCntrl::Hide(std::function<void()> actionOnComplete) {
    RecordRestingPlace();
    StartAnimation(CreateHideAnimation(std::move(actionOnComplete)));
}

void DialogCntrl::StartAnimation(const engine::TweenPtr& animation) {
    if (animation && !animation->IsPlaying()) animation->Play();
}

engine::TweenPtr DialogCntrl::CreateHideAnimation(std::function<void()> actionOnComplete) {
    auto tween = engine::Tweens::DOLocalMoveY(transform(), _containerPositionY, DurationAnimation)
                     ->SetEase(engine::Ease::InCubic)
                     ->SetAutoKill(false);
    // An empty action is not registered, so the tween has no empty function to call at its end.
    if (actionOnComplete) tween->OnComplete(std::move(actionOnComplete));
    return tween;
}

engine::TweenPtr DialogCntrl::CreateShowAnimation(std::function<void()> actionOnComplete) {
    auto tween = engine::Tweens::DOLocalMoveY(transform(), TargetPositionY, DurationAnimation)->SetEase(engine::Ease::OutCubic);
    if (actionOnComplete) tween->OnComplete(std::move(actionOnComplete));
    return tween;
}
