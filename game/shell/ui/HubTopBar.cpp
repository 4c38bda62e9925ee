/*
 * Builds the category screen's top bar, with the buttons at its two ends and the coin pill beside
 * the plus button. The settings and plus buttons come from one helper that can do without the
 * rendered icon, while the back button is drawn from a built-in shape. Click handlers and the
 * balance are left to the code that receives the parts.
 */
#include "game/shell/ui/HubTopBar.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/shell/scenes/AudioObjects.h"
#include "game/shell/ui/NamedIcon.h"
#include "game/shell/ui/Widgets.h"

namespace {

using engine::Vec2;

// The squares stand flush with the ends of the bar: 438 + 70 = 508, half of 1016. The coin pill
// spans x from 68 to 348, which leaves 20 units before the plus button at 368.
constexpr Vec2 kBarSize{1016.f, 140.f};
constexpr Vec2 kSquare{140.f, 140.f};
constexpr float kLeftX = -438.f;
constexpr float kPlusX = 438.f;
constexpr Vec2 kCoinsSize{280.f, 120.f};
constexpr float kCoinsX = 208.f;

// A white icon button; a missing rendered icon leaves a caption in its place.
engine::Button* IconButton(engine::Transform* bar, const char* name, const char* icon, const char16_t* fallback,
                           float x) {
    engine::Button* button = ui::AddButton(bar, name, kSquare, {x, 0.f}, theme::kSurface, u"", theme::kInk);
    if (!ui::AddNamedIcon(button->transform(), icon, 84.f)) {
        engine::Text* glyph = ui::AddCaption(button->transform(), "Glyph", u"", 72.f, theme::kAccent, kSquare);
        // The fallback is the sign itself and not a caption key, so it is set as text.
        glyph->SetText(fallback);
        glyph->SetBold(true);
    }
    AddButtonSound(button->gameObject());
    return button;
}

} // namespace

HubTopBarParts BuildHubTopBar(engine::Transform* parent, const HubTopBarOptions& options) {
    HubTopBarParts parts;
    parts.root = ui::Node("TopBar", parent, kBarSize, {0.f, options.y});
    engine::Transform* bar = parts.root->transform();

    parts.settings = IconButton(bar, "SettingsButton", "settings", u"\u2699", kLeftX);
    parts.back = ui::AddIconButton(bar, "BackButtonLb", kSquare, {kLeftX, 0.f}, shapes::Icon::Back, 72.f);
    AddButtonSound(parts.back->gameObject());
    // Back and settings share one place, so whoever shows one must hide the other.
    parts.back->gameObject()->SetActive(false);

    engine::GameObject* coins = ui::Node("Coins", bar, kCoinsSize, {kCoinsX, 0.f});
    ui::AddPanel(coins, theme::kSurface, kCoinsSize.y / 2.f, true)->SetRaycastTarget(false);
    ui::AddIcon(coins->transform(), shapes::Icon::Coin, 72.f, {-84.f, 0.f}, engine::Color::White());
    parts.balance =
        ui::AddCaption(coins->transform(), "CoinsForCategoryScreen", u"", 56.f, theme::kInk, {170.f, 96.f}, {46.f, 0.f});
    parts.balance->SetBold(true);
    parts.balance->SetWrap(false);

    parts.plus = IconButton(bar, "PlusButton", "plus", u"+", kPlusX);
    return parts;
}
