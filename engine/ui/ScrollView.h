#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IScrollHandler.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class GameObject;
class Transform;

// A scrolling list: the content moves inside the viewport when dragged by a finger or the mouse,
// glides on after the release and slows down, and scrolls by wheel steps. The viewport is the
// scroll view's own rectangle unless another one is set; it gets a RectMask, so the content is
// drawn and tapped only inside it. The content is normally a child of the viewport; positions are
// in the content's parent's units. Drags reach the scroll view from the raycast targets below it:
// give the scroll view or the viewport a (possibly clear) image so that gaps between tiles drag too.
// A tap on a tile that moves less than PointerInput::kSlop still taps it.
class ScrollView : public Component, public IDragHandler, public IScrollHandler {
public:
    // How the content may leave the viewport: freely, springing back, or not at all.
    enum class MovementType { Unrestricted, Elastic, Clamped };

    // Runs whenever the content's position changes.
    UiEvent onValueChanged{};

    std::string TypeName() const override { return "ScrollView"; }

    // The moving transform; nothing scrolls without one.
    Transform* content() const;
    // Any gliding or drag of the old content stops.
    void SetContent(Transform* content);
    // The rectangle the content is kept in; the scroll view's own transform when none is set.
    Transform* viewport() const;
    // Gives the new viewport a RectMask when it has none.
    void SetViewport(Transform* viewport);

    // Whether the content moves along x.
    bool horizontal() const { return horizontal_; }
    void SetHorizontal(bool on);
    // Whether the content moves along y.
    bool vertical() const { return vertical_; }
    void SetVertical(bool on);
    // Elastic by default.
    MovementType movementType() const { return movementType_; }
    void SetMovementType(MovementType type) { movementType_ = type; }
    // Seconds an elastic content takes, roughly, to spring back into the viewport.
    float elasticity() const { return elasticity_; }
    void SetElasticity(float seconds) { elasticity_ = seconds > 0.f ? seconds : 0.f; }
    // Whether the content glides on after a release.
    bool inertia() const { return inertia_; }
    void SetInertia(bool on);
    // The share of the gliding speed kept after one second (0 stops at once, 1 never slows).
    float decelerationRate() const { return decelerationRate_; }
    void SetDecelerationRate(float rate) { decelerationRate_ = Clamp01(rate); }
    // Canvas units moved per wheel step.
    float scrollSensitivity() const { return scrollSensitivity_; }
    void SetScrollSensitivity(float units) { scrollSensitivity_ = units; }

    // Units per second the content glides at.
    Vec2 velocity() const { return velocity_; }
    void SetVelocity(Vec2 velocity);
    // Stops the gliding (an elastic content still springs back).
    void StopMovement() { velocity_ = {}; }
    // Whether a pointer is dragging the content.
    bool dragging() const { return dragging_; }

    // The content's anchored position in the viewport (its local position while it has no anchors).
    Vec2 contentPosition() const { return ReadContentPosition(); }
    // Moves the content there; outside the viewport it is brought back on the next frames.
    void SetContentPosition(Vec2 position);

    // 0 shows the content's left (bottom) edge, 1 its right (top) edge; 0 when the content fits.
    float horizontalNormalizedPosition() const { return NormalizedOnAxis(0); }
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedOnAxis(0, value); }
    float verticalNormalizedPosition() const { return NormalizedOnAxis(1); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedOnAxis(1, value); }
    // Both axes at once; values are clamped to 0..1.
    Vec2 normalizedPosition() const { return {NormalizedOnAxis(0), NormalizedOnAxis(1)}; }
    void SetNormalizedPosition(Vec2 value);

    // A press stops the gliding, so a finger can catch a moving list.
    void OnInitializePotentialDrag(const PointerEventData& eventData) override;
    void OnBeginDrag(const PointerEventData& eventData) override;
    void OnDrag(const PointerEventData& eventData) override;
    void OnEndDrag(const PointerEventData& eventData) override;
    // Vertical steps scroll a horizontal-only view sideways; the wheel never overshoots.
    void OnScroll(const PointerEventData& eventData) override;

protected:
    void Awake() override;
    void OnDisable() override;
    void Update() override;

private:
    // An axis-aligned box in the content's parent's units.
    struct Box {
        Vec2 min{};
        Vec2 max{};
    };

    // The only places the content's position is read and written.
    Vec2 ReadContentPosition() const;
    void WriteContentPosition(Vec2 position);

    Box ViewBox() const;
    // The content's box, widened to the viewport's size about its pivot when it is smaller.
    Box ContentBox(const Box& view) const;
    // How far the content, moved by delta, must go back to stay inside the viewport.
    Vec2 OffsetFor(Vec2 delta) const;
    Vec2 ToContentSpace(Vec2 worldPoint) const;
    float NormalizedOnAxis(int axis) const;
    void SetNormalizedOnAxis(int axis, float value);
    bool AxisEnabled(int axis) const { return axis == 0 ? horizontal_ : vertical_; }
    void EnsureMask();

    Ref<GameObject> content_;
    Ref<GameObject> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    MovementType movementType_ = MovementType::Elastic;
    float elasticity_ = 0.1f;
    bool inertia_ = true;
    float decelerationRate_ = 0.135f;
    float scrollSensitivity_ = 120.f;

    Vec2 velocity_{};
    bool dragging_ = false;
    int64_t dragPointer_ = -1;
    Vec2 pointerStart_{};
    Vec2 contentStart_{};
    Vec2 previousPosition_{};
};

} // namespace engine
