#pragma once
#include "engine/ui/PointerEventData.h"

namespace engine {

// A component that takes drags that start on its object or on the raycast targets below it. A
// pointer that moves further than a tap may becomes a drag of the nearest enabled handler on the
// way up from the widget it was pressed on; that pointer's release then taps nothing.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    // The pointer went down below this handler; it may yet become a drag or stay a tap.
    virtual void OnInitializePotentialDrag(const PointerEventData&) {}
    // The pointer went past the slop: from here on it drags this handler.
    virtual void OnBeginDrag(const PointerEventData& eventData) = 0;
    // Each move of the dragging pointer (eventData.delta is the step).
    virtual void OnDrag(const PointerEventData& eventData) = 0;
    // The pointer was released or cancelled.
    virtual void OnEndDrag(const PointerEventData& eventData) = 0;
};

} // namespace engine
