#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class GameObject;

// Clips the children of its object to the object's rectangle while enabled and active: they are
// drawn only inside it and take no taps outside it (a scroll view's viewport). The object's own
// widgets are not clipped. Clips of nested masks intersect. The renderer clips to the rectangle's
// axis-aligned bounds on screen.
class RectMask : public Component {
public:
    std::string TypeName() const override { return "RectMask"; }

    // Whether the point lies inside the rectangle of every clipping ancestor of the object, so
    // that a tap there could reach it; false for no object.
    static bool IsInsideClips(const GameObject* object, Vec2 worldPoint);
    // Whether the object has an enabled mask that clips its children (its own activity aside).
    static bool ClipsChildren(const GameObject& object);
};

} // namespace engine
