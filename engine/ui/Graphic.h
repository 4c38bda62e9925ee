#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Base of the drawn widgets. It is drawn, and can take taps, while the component is enabled and
// its object active; its rectangle is the transform's. Drawing order is tree order: later
// siblings and children lie over earlier ones and their parents.
class Graphic : public Component {
public:
    Color color() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    float alpha() const { return color_.a; }
    void SetAlpha(float alpha) { color_.a = alpha; }

    // Whether taps stop at this widget (it may still be fully transparent).
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }

    // A multiplier set by a button for its pressed or disabled look.
    Color tint() const { return tint_; }
    void SetTint(Color tint) { tint_ = tint; }
    // What the renderer draws with: colour times tint.
    Color DisplayColor() const;

    // Enabled, active in the hierarchy and marked as a raycast target.
    bool IsRaycastable() const;
    bool ContainsWorldPoint(Vec2 world) const;

protected:
    Graphic() = default;
    explicit Graphic(bool raycastTarget) : raycastTarget_(raycastTarget) {}

private:
    Color color_ = Color::White();
    Color tint_ = Color::White();
    bool raycastTarget_ = true;
};

} // namespace engine
