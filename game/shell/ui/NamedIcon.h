#pragma once
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Image;
class Transform;
}

namespace ui {

// An icon image centred on the parent at local `at`: the rendered emoji icon "Images/Icons/<name>"
// (settings, lock, plus, ...). Without the rendered file (a build without the picture sets) the
// image is left out, so no empty square shows. Returns null then.
engine::Image* AddNamedIcon(engine::Transform* parent, const std::string& name, float side, engine::Vec2 at = {});

} // namespace ui
