#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Sprite;
}

// Pictures painted in code for what the renderer cannot draw by itself (dashed outlines,
// gradients, flat icons, state tiles that are swapped as sprites). Each is painted once per name
// and size while a scene uses it; the next scene that asks after it is gone paints it anew.
namespace shapes {

// A rounded rectangle of `size` pixels: `fill` inside and an outline of `outlineWidth` pixels
// along its edge (none when the width is 0), anti-aliased.
std::shared_ptr<engine::Sprite> RoundedTile(const std::string& name, engine::Vec2 size, float radius, engine::Color fill,
                                            engine::Color outline = engine::Color::Clear(), float outlineWidth = 0.f);
// The same with a dashed outline: the look of an empty place.
std::shared_ptr<engine::Sprite> DashedTile(const std::string& name, engine::Vec2 size, float radius, engine::Color fill,
                                           engine::Color outline, float outlineWidth, float dash);
// A vertical gradient, stretched by the image that shows it.
std::shared_ptr<engine::Sprite> VerticalGradient(const std::string& name, engine::Color top, engine::Color bottom);

// White icons on a clear ground, `pixels` square, tinted by the image's colour.
enum class Icon { Back, Delete, Hint, Skip, Video, Coin };
std::shared_ptr<engine::Sprite> IconSprite(Icon icon, int pixels);
// The rendered emoji icon's resource under "Images/Icons/".
const char* IconResource(Icon icon);

// 0..1 to a colour byte.
uint8_t Byte(float v);

} // namespace shapes
