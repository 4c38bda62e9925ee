#pragma once
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Sprite;
class Text;
class Transform;
}

// The look of the level scene: its colours, the pictures drawn in code (rounded tiles whose
// outline tells their state, the flat icons) and the small builders of panels, captions and
// buttons that its scene content uses.
namespace testplay {

// One calm background, one accent for the primary actions.
inline constexpr engine::Color kBackgroundTop = engine::Color::Hex(0xEEF0FF);
inline constexpr engine::Color kBackgroundBottom = engine::Color::Hex(0xD9E2FB);
inline constexpr engine::Color kAccent = engine::Color::Hex(0x4F46E5);
inline constexpr engine::Color kInk = engine::Color::Hex(0x1E1B4B);
inline constexpr engine::Color kSoftInk = engine::Color::Hex(0x4B5071);
inline constexpr engine::Color kSurface = engine::Color::Hex(0xFFFFFF);
inline constexpr engine::Color kSecondary = engine::Color::Hex(0xE4E7F7);

inline constexpr float kRadius = 24.f;
inline constexpr float kBodyFont = 44.f;
inline constexpr float kTitleFont = 64.f;
inline constexpr float kLetterFont = 80.f;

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

// An object of `size` at local `at` under parent.
engine::GameObject* Node(const std::string& name, engine::Transform* parent, engine::Vec2 size, engine::Vec2 at = {});
// A rounded panel image on the object, with a soft shadow when asked.
engine::Image* AddPanel(engine::GameObject* object, engine::Color colour, float radius, bool shadow);
// A caption filling its parent's rectangle (or `size` when given), localised by key.
engine::Text* AddCaption(engine::Transform* parent, const std::string& name, const std::u16string& key, float fontSize,
                         engine::Color colour, engine::Vec2 size = {}, engine::Vec2 at = {});
// A rounded button with a caption (localised by key; no caption for an empty key).
engine::Button* AddButton(engine::Transform* parent, const std::string& name, engine::Vec2 size, engine::Vec2 at,
                          engine::Color colour, const std::u16string& key, engine::Color captionColour);
// An icon image centred on the parent at local `at`.
engine::Image* AddIcon(engine::Transform* parent, Icon icon, float side, engine::Vec2 at, engine::Color colour);

} // namespace testplay
