#pragma once
#include <string>

#include "engine/ui/Image.h"

namespace engine {

// A round hole in the picture cover: while this component is enabled and its object active, every
// InvertedMaskImage whose mask container holds it leaves out the circle inscribed in its rectangle
// (an ellipse for a rectangle that is not square). It draws nothing itself (its colour is clear)
// and takes no taps, so it never hides or steals taps from the picture under it.
class CircleMask : public Image {
public:
    CircleMask();

    std::string TypeName() const override { return "CircleMask"; }
};

} // namespace engine
