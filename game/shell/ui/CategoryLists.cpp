/*
 * Builds the two scrolling tile lists of the category screen, without tiles. Both take the same
 * path: a root that is viewport and scroll view at once, a content node pinned to the edge where
 * scrolling starts, and a grid that stretches the content along the scroll axis only. Tiles go
 * into the content afterwards, and AnchorAsGridCell prepares a tile that already has its parent.
 */
#include "game/shell/ui/CategoryLists.h"

#include "engine/core/GameObject.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "game/shell/ui/Widgets.h"

namespace {

engine::ScrollView* AddScrollView(engine::GameObject* root, bool horizontal) {
    auto* viewport = root->AddComponent<engine::Image>();
    viewport->SetColor(engine::Color::Clear());
    auto* scroll = root->AddComponent<engine::ScrollView>();
    scroll->SetHorizontal(horizontal);
    scroll->SetVertical(!horizontal);
    return scroll;
}

} // namespace

CategoryListParts BuildOpenedCategoryList(engine::Transform* parent, const OpenedCategoryListOptions& options) {
    CategoryListParts parts;
    parts.root = ui::Node(options.name, parent, options.size, options.at);
    parts.scroll = AddScrollView(parts.root, true);

    parts.content = ui::Node(options.contentName, parts.root->transform(), options.size);
    engine::Transform* content = parts.content->transform();
    // Pivot and anchor share the left edge, so the content grows to the right as tiles come in.
    // Three default tiles need 3 * 400 + 2 * 40 + 2 * 40 = 1360 units against a view of 1080, and
    // the row scrolls.
    content->SetPivot({0.f, 0.5f});
    content->AnchorAt({0.f, 0.5f});
    parts.grid = parts.content->AddComponent<engine::GridLayoutGroup>();
    parts.grid->SetCellSize(options.tileSize);
    parts.grid->SetSpacing({options.spacing, 0.f});
    parts.grid->SetPadding({options.spacing, options.spacing, 0.f, 0.f});
    parts.grid->SetConstraint(engine::GridLayoutGroup::Constraint::FixedRowCount, 1);
    parts.grid->SetChildAlignment(engine::TextAnchor::MiddleLeft);
    parts.grid->SetFitContent(true, false);
    parts.scroll->SetContent(content);
    parts.spacing = options.spacing;
    return parts;
}

CategoryListParts BuildLockedCategoryList(engine::Transform* parent, const LockedCategoryListOptions& options) {
    CategoryListParts parts;
    parts.root = ui::Node(options.name, parent, options.size, options.at);
    parts.scroll = AddScrollView(parts.root, false);

    parts.content = ui::Node(options.contentName, parts.root->transform(), options.size);
    engine::Transform* content = parts.content->transform();
    content->SetPivot({0.5f, 1.f});
    content->AnchorAt({0.5f, 1.f});
    parts.grid = parts.content->AddComponent<engine::GridLayoutGroup>();
    parts.grid->SetCellSize(options.tileSize);
    parts.grid->SetSpacing(options.spacing);
    // The padding counts towards the fitted height: two default rows take 28 + 2 * 420 + 40 + 40 =
    // 948 units, more than the view's 760, while one row takes 488 and fits.
    parts.grid->SetPadding({0.f, 0.f, options.top, options.spacing.y});
    parts.grid->SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount, options.columns);
    parts.grid->SetChildAlignment(engine::TextAnchor::UpperCenter);
    parts.grid->SetFitContent(false, true);
    parts.scroll->SetContent(content);
    parts.spacing = options.spacing.x;
    return parts;
}

void AnchorAsGridCell(engine::GameObject* tile) {
    if (!tile) return;
    // A new anchor changes what the anchored position is measured from, so the group has to place
    // its tiles again. A tile without a parent is only anchored.
    tile->transform()->AnchorAt({0.f, 1.f});
    engine::Transform* container = tile->transform()->parent();
    if (auto* group = container ? container->gameObject()->GetComponent<engine::LayoutGroup>() : nullptr)
        group->SetDirty();
}
