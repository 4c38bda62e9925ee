#pragma once
#include "engine/core/Math.h"

namespace engine {

class GameObject;

// What a tap handler learns about the tap.
struct PointerEventData {
    // Window pixels, origin at the top-left corner, y down.
    Vec2 position{};
    // Canvas units, origin at the canvas centre, y up.
    Vec2 worldPosition{};
    // The topmost raycast target under the pointer.
    GameObject* pointerPress = nullptr;
};

} // namespace engine
