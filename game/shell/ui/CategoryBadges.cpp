#include "game/shell/ui/CategoryBadges.h"

#include "engine/core/GameObject.h"
#include "game/shell/ui/Widgets.h"

namespace {

// Wide enough for the longest word ("Бесплатно") at the badge's size.
constexpr engine::Vec2 kBadgeSize{236.f, 64.f};
// Where the pill's centre stands from the tile's upper right corner: it juts out a little on the
// right and over the top.
constexpr engine::Vec2 kInset{110.f, 12.f};

engine::GameObject* Badge(engine::Transform* tile, const char* name, const char16_t* key, engine::Color colour) {
    if (!tile) return nullptr;
    const engine::Vec2 half = tile->size() * 0.5f;
    return ui::AddBadge(tile, name, key, kBadgeSize, {half.x - kInset.x, half.y - kInset.y}, colour);
}

} // namespace

engine::GameObject* BuildFreeCategoryBadge(engine::Transform* tile) {
    return Badge(tile, "FreeCategory", u"badge_free", engine::Color::Hex(0x15803D));
}

engine::GameObject* BuildCategoryWithDiscountBadge(engine::Transform* tile) {
    return Badge(tile, "CategoryWithDiscount", u"badge_discount", engine::Color::Hex(0xC2410C));
}

engine::GameObject* BuildHitOfferBadge(engine::Transform* tile) {
    return Badge(tile, "HitOffer", u"badge_hit", engine::Color::Hex(0xBE185D));
}
