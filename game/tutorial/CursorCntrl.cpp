/*
 * Drives the tutorial's pointing cursor with tweens: it slides to a target, pulses there until
 * stopped, and finally shrinks away. showClickAnimation holds the running pulse and _move the
 * latest slide.
 */
#include "game/tutorial/CursorCntrl.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/categories/GameControllerStartScene.h"

void CursorCntrl::MoveToImage(engine::Vec3 positionGO) {
    // The callback may run after the cursor is destroyed, so it holds a Ref and checks it.
    const engine::Ref<CursorCntrl> self(this);
    _move = engine::Tweens::DOLocalMove(transform(), positionGO, timeDuration)->SetTarget(this)->OnComplete([self] {
        if (CursorCntrl* cursor = self.get(); cursor && !cursor->showClickAnimation) cursor->ShowClickAnimation();
    });
}

bool CursorCntrl::moving() const { return _move && _move->IsPlaying(); }

void CursorCntrl::ShowClickAnimation() { StartPulse(); }

void CursorCntrl::StartPulse() {
    showClickAnimation = engine::Tweens::DOScale(transform(), engine::Vec3{1.2f, 1.2f, 0.f}, timeDuration)
                             ->SetEase(engine::Ease::InOutSine)
                             ->SetLoops(-1, engine::LoopType::Yoyo)
                             ->SetTarget(this);
}

void CursorCntrl::ClickToCategory() { StartCoroutine(ClickToCategoryRoutine()); }

engine::Routine CursorCntrl::ClickToCategoryRoutine() {
    co_await engine::Seconds(0.1f);
    // Looked up after the wait, so a container opened in the meantime is found. With none, or an
    // empty one, the cursor pulses where it is.
    GameControllerStartScene* start = gameControllerStartScene.get();
    engine::GameObject* container = start ? start->OpenedContainerCategory.get() : nullptr;
    if (container && container->transform()->childCount() > 0) {
        transform()->SetParent(container->transform()->GetChild(0), true);
        transform()->SetLocalPosition({0.f, 0.f, 0.f});
    }
    // The pulse starts from the current scale, which the change of parent may have altered.
    transform()->SetLocalScale({1.f, 1.f, 1.f});
    StartPulse();
}

void CursorCntrl::StopShowClickAnimation() {
    if (!showClickAnimation || !showClickAnimation->IsPlaying()) return;
    showClickAnimation->Kill(false);
    // Killing leaves the scale wherever the pulse had got to, so it is put back.
    transform()->SetLocalScale({1.f, 1.f, 0.f});
    // MoveToImage starts a new pulse only while this is null.
    showClickAnimation = nullptr;
}

void CursorCntrl::ShowGoneAnim(std::function<void()> onComplete) {
    // The pulse drives the same scale and would fight the shrinking.
    StopShowClickAnimation();
    engine::Tweens::DOScale(transform(), engine::Vec3{0.f, 0.f, 0.f}, timeDuration)
        ->SetEase(engine::Ease::InOutSine)
        ->SetTarget(this)
        ->OnComplete(std::move(onComplete));
}
