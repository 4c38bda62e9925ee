#pragma once
#include "engine/ui/PointerEventData.h"

namespace engine {

// A component that takes mouse-wheel steps over its object or the raycast targets below it (the
// nearest enabled one on the way up from the topmost target under the pointer).
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(const PointerEventData& eventData) = 0;
};

} // namespace engine
