/*
 * Builds one category tile, opened or locked, as a card that is itself the button. The layout is
 * worked out from the tile's size: the two text rows are stacked up from the bottom edge and the
 * picture takes a square in the room left above them. The picture's sprite, the name, the percents
 * and the price are left for the caller to fill in. Which of the returned pointers are set depends
 * on options.locked.
 */
#include "game/shell/ui/CategoryTile.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/localization/TextLocalization.h"
#include "game/shell/ui/NamedIcon.h"
#include "game/shell/ui/Widgets.h"

namespace {

using engine::Color;
using engine::Vec2;

constexpr float kPictureRadius = 20.f;
constexpr float kLineGap = 6.f;
constexpr float kBottomMargin = 14.f;
constexpr Color kVeil{0.08f, 0.07f, 0.22f, 0.5f};
constexpr Color kPercentsInk = theme::kAccent;
constexpr Color kPriceInk = Color::Hex(0x92400E);

} // namespace

CategoryTileParts BuildCategoryTile(engine::Transform* parent, const CategoryTileOptions& options) {
    CategoryTileParts parts;
    const Vec2 size = options.size;
    // The side margin is 8% of the width but at least 20, a floor that matters for tiles narrower
    // than 250.
    const float margin = std::max(20.f, size.x * 0.08f);
    const float lineHeight = 52.f;
    const float titleHeight = size.x >= 360.f ? 68.f : 60.f;
    const float titleFont = size.x >= 360.f ? 52.f : 44.f;

    parts.root = ui::Node("CategoryTile", parent, size);
    engine::Image* card = ui::AddPanel(parts.root, theme::kSurface, theme::kRadius, true);
    parts.button = parts.root->AddComponent<engine::Button>();
    parts.button->SetTargetGraphic(card);
    // A tile that takes no taps (complete, or locked for a moment) keeps its colours.
    parts.button->SetDisabledTint(Color::White());
    engine::Transform* tile = parts.root->transform();

    // From the bottom up: the second line, the title, then the picture as large as the rest allows.
    const float lineY = -size.y / 2.f + kBottomMargin + lineHeight / 2.f;
    const float titleY = lineY + lineHeight / 2.f + kLineGap + titleHeight / 2.f;
    const float pictureBottom = titleY + titleHeight / 2.f + kLineGap;
    const float pictureTop = size.y / 2.f - margin;
    // The smaller of the free width and the free height keeps the picture square. For 400 by 520
    // the margin is 32, the picture may reach from -114 up to 228, and the side is min(336, 342) =
    // 336, centred at y 60. For 300 by 420 it is min(252, 258) = 252. The tile must be taller than
    // the margin and the text rows together, or no room is left for a picture.
    const float side = std::min(size.x - 2.f * margin, pictureTop - pictureBottom);
    const Vec2 pictureAt{0.f, pictureTop - side / 2.f};

    engine::GameObject* icon = ui::Node("Icon", tile, {side, side}, pictureAt);
    parts.icon = icon->AddComponent<engine::Image>();
    parts.icon->SetRaycastTarget(false);
    parts.icon->SetPreserveAspect(true);
    parts.icon->SetCornerRadius(kPictureRadius);

    if (options.locked) {
        // The veil repeats the picture's size, place and corner radius, so a change to one must be
        // made to both or the picture shows at the edges.
        engine::GameObject* veil = ui::Node("Veil", tile, {side, side}, pictureAt);
        engine::Image* shade = ui::AddPanel(veil, kVeil, kPictureRadius, false);
        shade->SetRaycastTarget(false);
        // The lock icon may be unavailable, and then the tile is marked by the veil alone.
        if (engine::Image* lock = ui::AddNamedIcon(tile, "lock", side * 0.42f, pictureAt))
            lock->gameObject()->SetName("Lock");
    }

    parts.title = ui::AddCaption(tile, "Title", u"", titleFont, theme::kInk, {size.x - 2.f * kLineGap - 16.f, titleHeight},
                                 {0.f, titleY});
    parts.title->SetBold(true);
    parts.title->SetWrap(false);
    // The tile names its key; until then (and for a name without one) the title shows the marker,
    // which must not turn it red for good.
    parts.title->gameObject()->AddComponent<TextLocalization>()->UseDefaultLanguage = true;

    // An opened tile ends here with price and priceText still null; a locked one goes on and
    // leaves percents null. Callers must pick the pointer by the same flag.
    if (!options.locked) {
        parts.percents =
            ui::AddCaption(tile, "Percents", u"", 44.f, kPercentsInk, {size.x - 2.f * margin, lineHeight}, {0.f, lineY});
        parts.percents->SetBold(true);
        parts.percents->SetWrap(false);
        return parts;
    }
    parts.price = ui::Node("Price", tile, {size.x - 2.f * margin, lineHeight}, {0.f, lineY});
    ui::AddIcon(parts.price->transform(), shapes::Icon::Coin, 48.f, {-52.f, 0.f}, Color::Hex(0xF59E0B))
        ->gameObject()
        ->SetName("Coin");
    parts.priceText =
        ui::AddCaption(parts.price->transform(), "PriceText", u"", 44.f, kPriceInk, {140.f, lineHeight}, {34.f, 0.f});
    parts.priceText->SetBold(true);
    parts.priceText->SetWrap(false);
    return parts;
}
