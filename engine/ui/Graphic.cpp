/*
 * Combines a widget's own state with its tint, activity and transform to answer drawing and tap
 * queries.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"

namespace engine {

Color Graphic::DisplayColor() const {
    return {color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a};
}

// A widget already waiting to be destroyed takes no taps.
bool Graphic::IsRaycastable() const { return raycastTarget_ && isActiveAndEnabled() && !IsDestroyPending(); }

bool Graphic::ContainsWorldPoint(Vec2 world) const {
    const Transform* t = transform();
    return t && t->ContainsWorldPoint(world);
}

} // namespace engine
