#pragma once
#include "engine/core/Math.h"

namespace engine {

class ILayoutElement;
class Transform;

// What an object's layout sources (ILayoutElement components) ask for along an axis (0 horizontal,
// 1 vertical), resolved by priority as ILayoutElement describes.
class LayoutUtility {
public:
    // The least size: 0 when no source gives one.
    static float GetMinSize(const Transform* t, int axis);
    // The preferred size, never below the least size.
    static float GetPreferredSize(const Transform* t, int axis);
    // The share of spare room: 0 when no source gives one.
    static float GetFlexibleSize(const Transform* t, int axis);
    // Whether an enabled LayoutElement on the object asks layout groups to leave it alone.
    static bool IgnoresLayout(const Transform* t);

    // A vector's x (axis 0) or y (axis 1), read and written.
    static float Along(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }
    static void SetAlong(Vec2& v, int axis, float value) { (axis == 0 ? v.x : v.y) = value; }

private:
    static float Property(const Transform* t, float (ILayoutElement::*get)(int) const, int axis, float fallback);
};

} // namespace engine
