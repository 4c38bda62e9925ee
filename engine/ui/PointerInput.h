#pragma once
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/ui/TapRouter.h"

namespace engine {

class Component;
class GameObject;
class IDragHandler;
struct PointerEventData;

// Turns presses, moves and releases of the mouse and of each finger into taps and drags, and the
// mouse wheel into scroll steps. Points are canvas units. Each pointer is tracked on its own:
//   - a release within kSlop of its press, that never wandered further, is a tap at the release
//     point, delivered through TapRouter (topmost target and handler rules unchanged);
//   - a pointer that moves further than kSlop becomes a drag of the nearest drag handler on the way
//     up from the target it was pressed on (one that no other pointer is dragging), and its release
//     taps nothing; with no such handler it is simply no tap.
// The backends feed it; tests and the automation mode may too.
class PointerInput {
public:
    // How far a pointer may wander and still tap, in canvas units.
    static constexpr float kSlop = 40.f;
    // The mouse's pointer id; fingers use their own (non-negative) ids.
    static constexpr int64_t kMouse = -1;

    // A pointer went down. A second press of a pointer still down cancels the first.
    static void Press(int64_t pointerId, Vec2 canvasPoint);
    // A pointer that is down moved; others are ignored.
    static void Move(int64_t pointerId, Vec2 canvasPoint);
    // The pointer went up: the tap's result, or an undelivered one (with `dragged` set after a
    // drag). A release with no press taps nothing.
    static TapRouter::Result Release(int64_t pointerId, Vec2 canvasPoint);
    // Wheel steps at a point go to the nearest scroll handler above the topmost target there;
    // returns that handler's object, or null.
    static GameObject* Wheel(Vec2 canvasPoint, Vec2 steps);

    // Forgets a pointer without a tap; a drag it holds ends where the pointer last was.
    static void Cancel(int64_t pointerId);
    // Every pointer (the window lost focus, the application went to the background).
    static void CancelAll();

    // Whether the pointer is down.
    static bool IsPressed(int64_t pointerId);
    // Whether the pointer is dragging a handler.
    static bool IsDragging(int64_t pointerId);

private:
    static Component* FindDragHandler(GameObject* from, int64_t pointerId);
    static void EndDrag(Component* handler, const PointerEventData& data);
};

} // namespace engine
