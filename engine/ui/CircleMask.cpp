/*
 * Sets up an Image on a disc sprite, clear and tap-free.
 */
#include "engine/ui/CircleMask.h"

#include "engine/ui/ShapeSprite.h"

namespace engine {

CircleMask::CircleMask() : Image(ShapeSprite::Disc("CircleMask", 128)) {
    SetColor(Color::Clear());
    SetRaycastTarget(false);
}

} // namespace engine
