/*
 * The disabled look follows the interactable flag, reapplied to the target graphic by each setter,
 * and a click reaches onClick only while the button is interactable, enabled and active.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"

namespace engine {

void Button::SetInteractable(bool interactable) {
    interactable_ = interactable;
    ApplyTint();
}

Graphic* Button::targetGraphic() const {
    if (Graphic* g = targetGraphic_.get()) return g;
    return GetComponent<Graphic>();
}

void Button::SetTargetGraphic(Graphic* graphic) {
    // White is the neutral multiplier, so the graphic being replaced shows its own colour again.
    if (Graphic* old = targetGraphic(); old && old != graphic) old->SetTint(Color::White());
    targetGraphic_ = graphic;
    ApplyTint();
}

void Button::SetDisabledTint(Color tint) {
    disabledTint_ = tint;
    ApplyTint();
}

void Button::ApplyTint() {
    if (Graphic* g = targetGraphic()) g->SetTint(interactable_ ? Color::White() : disabledTint_);
}

void Button::OnPointerClick(const PointerEventData&) {
    if (!interactable_ || !isActiveAndEnabled()) return;
    onClick.Invoke();
}

} // namespace engine
