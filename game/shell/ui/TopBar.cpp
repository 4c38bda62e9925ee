/*
 * Builds the bar from the shared widgets and returns pointers to the parts that its options asked
 * for, leaving the rest null.
 */
#include "game/shell/ui/TopBar.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/shell/scenes/AudioObjects.h"
#include "game/shell/ui/Widgets.h"

TopBarParts BuildTopBar(engine::Transform* parent, const TopBarOptions& options) {
    TopBarParts parts;
    parts.root = ui::Node("TopBar", parent, {1016.f, 140.f}, {0.f, options.y});
    engine::Transform* bar = parts.root->transform();
    if (options.back) {
        // Half the bar's 1016 is 508, so a 140 wide button at -438 ends flush with the left edge,
        // as the 300 wide coins button at 358 does on the right.
        parts.back = ui::AddIconButton(bar, "BackButton", {140.f, 140.f}, {-438.f, 0.f}, shapes::Icon::Back, 72.f);
        AddButtonSound(parts.back->gameObject());
    }
    if (!options.coins) return parts;
    parts.coins = ui::AddButton(bar, "Coins", {300.f, 120.f}, {358.f, 0.f}, theme::kSurface, u"", theme::kInk);
    // White leaves the coin's own colours untinted.
    ui::AddIcon(parts.coins->transform(), shapes::Icon::Coin, 72.f, {-94.f, 0.f}, engine::Color::White());
    parts.balance =
        ui::AddCaption(parts.coins->transform(), "CoinsText", u"", 56.f, theme::kInk, {176.f, 96.f}, {46.f, 0.f});
    parts.balance->SetBold(true);
    parts.balance->SetWrap(false);
    AddButtonSound(parts.coins->gameObject());
    return parts;
}
