#pragma once

namespace engine {

// A place in a rectangle, upper/middle/lower by left/centre/right: where a text sits in its
// rectangle, where a layout group puts its children.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

} // namespace engine
