#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// A tappable widget: runs onClick when tapped while interactable. A button that is not
// interactable still takes the tap (nothing under it gets it) and tints its graphic.
class Button : public Component, public IPointerClickHandler {
public:
    UiEvent onClick{};

    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable);

    // The graphic that shows the disabled tint; the object's own graphic when none is set.
    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* graphic);
    Color disabledTint() const { return disabledTint_; }
    void SetDisabledTint(Color tint);

    void OnPointerClick(const PointerEventData& eventData) override;
    bool IsClickable() const override { return interactable_; }

protected:
    void Awake() override { ApplyTint(); }

private:
    void ApplyTint();

    bool interactable_ = true;
    Ref<Graphic> targetGraphic_;
    Color disabledTint_{0.78f, 0.78f, 0.78f, 0.5f};
};

} // namespace engine
