#pragma once
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

// What a tap, drag or wheel handler learns about the pointer.
struct PointerEventData {
    // Window pixels, origin at the top-left corner, y down.
    Vec2 position{};
    // Canvas units, origin at the canvas centre, y up.
    Vec2 worldPosition{};
    // The topmost raycast target under the pointer (for a drag: where it was pressed).
    GameObject* pointerPress = nullptr;
    // The mouse or finger (PointerInput::kMouse for the mouse).
    int64_t pointerId = -1;
    // Where the pointer went down, canvas units.
    Vec2 pressWorldPosition{};
    // Canvas units moved since the previous event of this pointer.
    Vec2 delta{};
    // Wheel steps: x to the right, y away from the player (up).
    Vec2 scrollDelta{};
};

} // namespace engine
