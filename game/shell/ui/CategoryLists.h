#pragma once
#include <string>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class GridLayoutGroup;
class ScrollView;
class Transform;
}

// The two tile lists of the category screen, each a scroll view whose content is a grid of tiles.
//   <name>              the scroll view and its viewport (a clear image, so gaps between tiles drag)
//     <contentName>     the tiles' container: a grid that fits its size to the tiles
//
// The opened list scrolls sideways through one row of tiles. Its container is anchored with its
// left edge at the viewport's left edge, so its anchored x is 0 there and goes negative as the
// list scrolls on; a tile anchored at the container's upper left corner has its anchored x
// measured from the list's left edge.
struct OpenedCategoryListOptions {
    std::string name = "OpenCategoryList";
    std::string contentName = "OpenedContainerCategory";
    engine::Vec2 size{1080.f, 560.f};
    engine::Vec2 at{};
    engine::Vec2 tileSize{400.f, 520.f};
    // Between neighbouring tiles, and before the first and after the last one.
    float spacing = 40.f;
};

// The locked list scrolls up and down through rows of `columns` tiles, when they do not fit.
struct LockedCategoryListOptions {
    std::string name = "CloseCategoryList";
    std::string contentName = "ContainerCategories";
    engine::Vec2 size{1080.f, 760.f};
    engine::Vec2 at{};
    engine::Vec2 tileSize{300.f, 420.f};
    engine::Vec2 spacing{36.f, 40.f};
    int columns = 3;
    // Room above the first row for the badges that stand over the tiles' top edges.
    float top = 28.f;
};

struct CategoryListParts {
    engine::GameObject* root = nullptr;
    engine::ScrollView* scroll = nullptr;
    engine::GameObject* content = nullptr;
    engine::GridLayoutGroup* grid = nullptr;
    // The grid's horizontal spacing.
    float spacing = 0.f;
};

CategoryListParts BuildOpenedCategoryList(engine::Transform* parent, const OpenedCategoryListOptions& options = {});
CategoryListParts BuildLockedCategoryList(engine::Transform* parent, const LockedCategoryListOptions& options = {});

// Anchors a tile at its container's upper left corner, as a grid's cell is, and lays the grid out
// again: a tile's anchored position is then its place from the list's left and top edges.
void AnchorAsGridCell(engine::GameObject* tile);
