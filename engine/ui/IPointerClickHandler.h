#pragma once
#include "engine/ui/PointerEventData.h"

namespace engine {

// A component that takes taps on its object or on the raycast targets below it. A tap goes to
// the nearest enabled handler on the way up from the widget hit; one that is not clickable (a
// button that is not interactable) swallows the tap and does nothing.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& eventData) = 0;
    virtual bool IsClickable() const { return true; }
};

} // namespace engine
