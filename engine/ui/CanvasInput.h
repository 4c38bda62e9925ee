#pragma once
#include "engine/core/Component.h"

namespace engine {

// The input receiver of a canvas: the widgets below its object take taps only while it is
// enabled and active. Switched off, they neither take nor block taps (the tap goes on to what
// lies under them in other canvases). Widgets under no receiver always take taps.
class CanvasInput : public Component {
public:
    bool receiving() const { return isActiveAndEnabled(); }
};

} // namespace engine
