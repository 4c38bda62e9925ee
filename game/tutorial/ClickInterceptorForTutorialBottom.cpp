/*
 * Moves a tap-catching image between parents without shifting it on the screen, and switches it on
 * and off.
 */
#include "game/tutorial/ClickInterceptorForTutorialBottom.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

void ClickInterceptorForTutorialBottom::Awake() {
    _instance = this;
    // Remembered for HideClickInterceptorBottom, so Awake has to run before any move.
    _parentTransform = gameObject()->parent();
}

void ClickInterceptorForTutorialBottom::ShowClickInterceptorBottom(engine::Transform* newParentTransform) {
    // True keeps the world placement, so the blocked zone stays put whatever the new parent's
    // position; null skips the move.
    if (newParentTransform) transform()->SetParent(newParentTransform, true);
    SetImageOn(true);
}

void ClickInterceptorForTutorialBottom::HideClickInterceptorBottom() {
    if (engine::GameObject* parent = _parentTransform.get()) transform()->SetParent(parent->transform(), true);
    SetImageOn(false);
}

void ClickInterceptorForTutorialBottom::SetImageOn(bool on) {
    if (auto* image = GetComponent<engine::Image>()) image->SetEnabled(on);
}
