#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;
class Graphic;

// Delivers taps as the player's finger would: to the topmost raycast target under the point
// (drawing order: depth-first over the roots in sibling order, later siblings and children on
// top), then to the nearest click handler on the way up from it. A target under a switched-off
// canvas input receiver is skipped, and so is one whose point lies outside a clipping mask above it.
class TapRouter {
public:
    struct Result {
        // The topmost raycast target's object, null when the tap hit nothing.
        GameObject* hit = nullptr;
        // The object whose handler took the tap, null when none did.
        GameObject* handler = nullptr;
        // Whether a handler ran (false for a non-interactable button, which swallows the tap).
        bool delivered = false;
        Vec2 worldPoint{};
        // For a pointer release that ended a drag (and so tapped nothing): the drag handler's object.
        GameObject* dragged = nullptr;
    };

    // Topmost first; empty when nothing takes taps there.
    static std::vector<Graphic*> RaycastAll(Vec2 worldPoint);
    static Graphic* Raycast(Vec2 worldPoint);

    static Result TapAt(Vec2 worldPoint);
    // A window pixel, converted by the main camera.
    static Result TapAtScreen(Vec2 pixel);
    // At the centre of the object's rectangle; whatever covers that point gets the tap.
    static Result TapObject(const GameObject* object);
    static Vec2 CentreOf(const GameObject* object);

private:
    static Result Deliver(Vec2 worldPoint, Vec2 pixel);
};

} // namespace engine
