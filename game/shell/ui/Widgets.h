#pragma once
#include <string>

#include "engine/core/Math.h"
#include "game/shell/ui/Shapes.h"
#include "game/shell/ui/Theme.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}

// The common widgets every screen is built from, in the look of the theme.
namespace ui {

// An object of `size` at local `at` under parent.
engine::GameObject* Node(const std::string& name, engine::Transform* parent, engine::Vec2 size, engine::Vec2 at = {});
// A full-screen gradient behind a scene's screen; it takes no taps.
engine::Image* AddBackground(engine::Transform* parent, const std::string& spriteName,
                             engine::Color top = theme::kBackgroundTop, engine::Color bottom = theme::kBackgroundBottom);
// A rounded panel image on the object, with a soft shadow when asked.
engine::Image* AddPanel(engine::GameObject* object, engine::Color colour, float radius = theme::kRadius,
                        bool shadow = true);
// A caption filling its parent's rectangle (or `size` when given), localised by key (none for an
// empty key).
engine::Text* AddCaption(engine::Transform* parent, const std::string& name, const std::u16string& key, float fontSize,
                         engine::Color colour, engine::Vec2 size = {}, engine::Vec2 at = {});
// A rounded button with a caption localised by key (no caption for an empty key).
engine::Button* AddButton(engine::Transform* parent, const std::string& name, engine::Vec2 size, engine::Vec2 at,
                          engine::Color colour, const std::u16string& key, engine::Color captionColour);
// The accent button of a screen or pop-up: white bold caption on the accent colour.
engine::Button* AddPrimaryButton(engine::Transform* parent, const std::string& name, engine::Vec2 size,
                                 engine::Vec2 at, const std::u16string& key);
// The quieter alternative next to a primary button.
engine::Button* AddSecondaryButton(engine::Transform* parent, const std::string& name, engine::Vec2 size,
                                   engine::Vec2 at, const std::u16string& key);
// A white rounded button that shows only an icon.
engine::Button* AddIconButton(engine::Transform* parent, const std::string& name, engine::Vec2 size, engine::Vec2 at,
                              shapes::Icon icon, float iconSide, engine::Color iconColour = theme::kAccent);
// An icon image centred on the parent at local `at`: the rendered emoji icon, or a flat one
// tinted by `colour` until the content build has rendered it.
engine::Image* AddIcon(engine::Transform* parent, shapes::Icon icon, float side, engine::Vec2 at, engine::Color colour);
// The letter "Letter" of a pool slot or an answer cell, filling it: bold capitals of the letter
// size, one line, shrinking for wide letters.
engine::Text* AddTileLetter(engine::Transform* tile, engine::Color colour);
// A small pill with a bold caption (badges on tiles).
engine::GameObject* AddBadge(engine::Transform* parent, const std::string& name, const std::u16string& key,
                             engine::Vec2 size, engine::Vec2 at, engine::Color colour,
                             engine::Color ink = engine::Color::White());

} // namespace ui
