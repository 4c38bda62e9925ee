#pragma once
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Sprite.h"

namespace engine {

// Small round pictures drawn in code with anti-aliased edges: mask discs and indicator icons that
// need no picture file.
class ShapeSprite {
public:
    // A round badge `diameter` pixels across: `fill` inside, a ring of `ringWidth` pixels of
    // `ringColor` along the edge (no ring when the width is 0; a clear fill gives a hollow ring).
    static std::shared_ptr<Sprite> Badge(std::string name, int diameter, Color fill, Color ringColor = Color::Clear(),
                                         float ringWidth = 0.f);
    // A white disc, for tinting.
    static std::shared_ptr<Sprite> Disc(std::string name, int diameter) {
        return Badge(std::move(name), diameter, Color::White());
    }

    // How much of the pixel centred `distance` pixels from an edge lies inside it (negative is
    // inside), over a one-pixel ramp.
    static float EdgeCoverage(float distance) { return Clamp01(0.5f - distance); }
};

} // namespace engine
