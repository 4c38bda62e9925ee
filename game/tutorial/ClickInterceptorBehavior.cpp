/*
 * Moves a tap-catching image under another parent and back, switching the image on and off as it
 * goes.
 */
#include "game/tutorial/ClickInterceptorBehavior.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

void ClickInterceptorBehavior::Awake() {
    _instance = this;
    engine::GameObject* parent = gameObject()->parent();
    _startParentTransform = parent;
}

void ClickInterceptorBehavior::ShowClickInterceptor(engine::Transform* newParentTransform) {
    // False keeps the local placement, so the catcher lands relative to the new parent; a null
    // parent leaves it where it is.
    if (newParentTransform) transform()->SetParent(newParentTransform, false);
    SetImageOn(true);
}

void ClickInterceptorBehavior::HideClickInterceptor() {
    // If the first parent is gone, the catcher stays put and only its image goes off.
    if (engine::GameObject* start = _startParentTransform.get()) transform()->SetParent(start->transform(), false);
    SetImageOn(false);
}

// ShowClickInterceptor changes only the parent and the image, so it does not undo this.
void ClickInterceptorBehavior::DisableClickInterceptor() { gameObject()->SetActive(false); }

void ClickInterceptorBehavior::SetImageOn(bool on) {
    if (auto* image = GetComponent<engine::Image>()) image->SetEnabled(on);
}
