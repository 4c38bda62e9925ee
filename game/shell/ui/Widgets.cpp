/*
 * Assembles the shared interface pieces out of game objects and components. Node creates and
 * places each object, AddPanel and AddCaption put an image or a text on it, and the buttons,
 * badges and tile letters are combinations of these three. Captions with a key get a
 * TextLocalization; those without one are left for the caller to fill. Sizes are worked out while
 * building, so a parent needs its size before its children are added.
 */
#include "game/shell/ui/Widgets.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/localization/TextLocalization.h"

namespace ui {

using engine::Color;
using engine::Vec2;

// With no parent the object is created on its own and no layout is told of it.
engine::GameObject* Node(const std::string& name, engine::Transform* parent, Vec2 size, Vec2 at) {
    auto* object = engine::GameObject::Create(name, parent);
    object->transform()->SetSize(size);
    object->transform()->SetLocalPosition({at.x, at.y, 0.f});
    // A parent that lays out its children has the last word on where this one goes.
    if (parent) engine::LayoutGroup::SetParentDirty(object);
    return object;
}

// spriteName is also the cache name of the gradient, so another pair of colours needs another
// name.
engine::Image* AddBackground(engine::Transform* parent, const std::string& spriteName, Color top, Color bottom) {
    // Larger than the canvas, so that a window of another shape shows no bars.
    engine::GameObject* background = Node("Background", parent, {1600.f, 2600.f});
    auto* image = background->AddComponent<engine::Image>();
    image->SetSprite(shapes::VerticalGradient(spriteName, top, bottom));
    image->SetRaycastTarget(false);
    return image;
}

// Adds a new Image on each call, so call it once per object. The shadow falls 8 units below the
// panel.
engine::Image* AddPanel(engine::GameObject* object, Color colour, float radius, bool shadow) {
    auto* image = object->AddComponent<engine::Image>();
    image->SetColor(colour);
    image->SetCornerRadius(radius);
    if (shadow)
        image->SetShadow(engine::Image::Shadow{true, {0.f, -8.f}, theme::kPanelShadowSoftness, theme::kPanelShadow});
    return image;
}

engine::Text* AddCaption(engine::Transform* parent, const std::string& name, const std::u16string& key, float fontSize,
                         Color colour, Vec2 size, Vec2 at) {
    // Only the width decides: a size with no width takes the parent's whole rectangle, its height
    // included, and then parent must not be null.
    const Vec2 rect = size.x > 0.f ? size : parent->size();
    engine::GameObject* object = Node(name, parent, rect, at);
    auto* text = object->AddComponent<engine::Text>();
    text->SetFontSize(fontSize);
    text->SetColor(colour);
    // The lower bound never exceeds the wanted size: a 44 caption may shrink to 32, while a 20 one
    // stays at 20.
    text->SetBestFit(true, std::min(fontSize, theme::kMinFont));
    if (!key.empty()) object->AddComponent<TextLocalization>()->Key(key);
    return text;
}

engine::Button* AddButton(engine::Transform* parent, const std::string& name, Vec2 size, Vec2 at, Color colour,
                          const std::u16string& key, Color captionColour) {
    engine::GameObject* object = Node(name, parent, size, at);
    // A fully clear button gets no shadow, which would otherwise show the outline of an invisible
    // box.
    engine::Image* image = AddPanel(object, colour, theme::kRadius, colour.a > 0.f);
    auto* button = object->AddComponent<engine::Button>();
    button->SetTargetGraphic(image);
    // The label leaves 16 units free at each side and 8 above and below: a 300 x 120 button gets a
    // 268 x 104 caption.
    if (!key.empty()) {
        engine::Text* caption =
            AddCaption(object->transform(), "Label", key, theme::kBodyFont, captionColour, {size.x - 32.f, size.y - 16.f});
        caption->SetBold(true);
    }
    return button;
}

engine::Button* AddPrimaryButton(engine::Transform* parent, const std::string& name, Vec2 size, Vec2 at,
                                 const std::u16string& key) {
    return AddButton(parent, name, size, at, theme::kAccent, key, Color::White());
}

engine::Button* AddSecondaryButton(engine::Transform* parent, const std::string& name, Vec2 size, Vec2 at,
                                   const std::u16string& key) {
    return AddButton(parent, name, size, at, theme::kSecondary, key, theme::kAccent);
}

// The empty key keeps AddButton from making a label, so the icon is the button's only child.
engine::Button* AddIconButton(engine::Transform* parent, const std::string& name, Vec2 size, Vec2 at,
                              shapes::Icon icon, float iconSide, Color iconColour) {
    engine::Button* button = AddButton(parent, name, size, at, theme::kSurface, u"", theme::kInk);
    AddIcon(button->transform(), icon, iconSide, {}, iconColour);
    return button;
}

engine::Image* AddIcon(engine::Transform* parent, shapes::Icon icon, float side, Vec2 at, Color colour) {
    engine::GameObject* object = Node("Icon", parent, {side, side}, at);
    auto* image = object->AddComponent<engine::Image>();
    // The icon takes no taps itself, which leaves them to the button's own image beneath it.
    image->SetRaycastTarget(false);
    image->SetPreserveAspect(true);
    // A rendered picture returns before SetColor and so keeps its own colours; `colour` matters
    // only for the painted one below.
    if (auto rendered = engine::Sprite::Load(std::string("Images/Icons/") + shapes::IconResource(icon))) {
        image->SetSprite(std::move(rendered));
        return image;
    }
    image->SetColor(colour);
    // The side becomes the painted size in pixels, cut to a whole number, and IconSprite raises it
    // to at least 8.
    image->SetSprite(shapes::IconSprite(icon, static_cast<int>(side)));
    return image;
}

engine::Text* AddTileLetter(engine::Transform* tile, Color colour) {
    engine::Text* letter = AddCaption(tile, "Letter", u"", theme::kLetterFont, colour, tile->size());
    letter->SetBold(true);
    letter->SetUpperCase(true);
    letter->SetWrap(false);
    // Has to come after AddCaption, which has already set a lower bound of 32; this raises it, so
    // letters shrink from 80 to 56 at the least.
    letter->SetBestFit(true, 56.f);
    return letter;
}

engine::GameObject* AddBadge(engine::Transform* parent, const std::string& name, const std::u16string& key, Vec2 size,
                             Vec2 at, Color colour, Color ink) {
    engine::GameObject* badge = Node(name, parent, size, at);
    // A radius of half the height makes the ends round: a badge 40 high gets a radius of 20.
    engine::Image* image = AddPanel(badge, colour, size.y / 2.f, true);
    // Lets a tap on the badge reach the tile under it.
    image->SetRaycastTarget(false);
    engine::Text* caption = AddCaption(badge->transform(), "Label", key, theme::kBodyFont * 0.8f, ink,
                                       {size.x - 24.f, size.y - 8.f});
    caption->SetBold(true);
    caption->SetWrap(false);
    return badge;
}

} // namespace ui
