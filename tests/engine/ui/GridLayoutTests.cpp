/*
 * Checks which cell a GridLayoutGroup gives each child and how large the grid makes itself.
 * MakeGrid builds a grid with numbered children; the tests then set constraint, corner, axis,
 * padding or fitting and read positions back without running a frame, so a setter's effect has to
 * show at once. Cells start out 100 x 100 with gaps of 10, which puts neighbouring centres 110
 * apart. Cells go to children in sibling order, and a child that is inactive or ignores layout
 * gives up its place.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/LayoutElement.h"

using namespace engine;

namespace {

using Grid = GridLayoutGroup;
using Cell = std::pair<int, int>;  // column, row

class GridLayoutTest : public ::testing::Test {
protected:
    // A grid of 100 x 100 cells, 10 apart, in a rectangle of `size` centred at the origin.
    Grid* MakeGrid(Vec2 size, int children) {
        auto* o = GameObject::Create("Grid");
        o->transform()->SetSize(size);
        auto* grid = o->AddComponent<Grid>();
        grid->SetCellSize({100, 100});
        grid->SetSpacing({10, 10});
        for (int i = 0; i < children; ++i) GameObject::Create("cell" + std::to_string(i), o->transform());
        return grid;
    }
    // The cell whose centre is at the child's position, for a grid placed from the upper-left corner.
    static Cell CellOf(const Grid* grid, int index) {
        const Transform* g = grid->transform();
        const Transform* t = g->GetChild(index);
        // Works back from position to cell: the distance from the grid's left edge to the cell's
        // left edge, over the pitch of 110. A centre 160 from the edge gives 160 - 50 = 110, hence
        // column 1. The added 0.5 makes the cast round, so a small float error doesn't lose a
        // column. It relies on centred child pivots and on the block sitting at the grid's upper
        // left.
        const float left = t->localPosition().x - g->RectMin().x - 50.f;
        const float top = g->RectMin().y + g->size().y - t->localPosition().y - 50.f;
        return {static_cast<int>(left / 110.f + 0.5f), static_cast<int>(top / 110.f + 0.5f)};
    }

    Engine engine;
};

TEST_F(GridLayoutTest, CellsFollowConstraintCornerAndAxis) {
    struct Case {
        const char* name;
        Vec2 size;
        Grid::Constraint constraint;
        int count;
        Grid::Corner corner;
        Grid::Axis axis;
        std::vector<Cell> cells;
    };
    using C = Grid::Constraint;
    using K = Grid::Corner;
    using A = Grid::Axis;
    // The start corner changes the order inside the block, not where the block sits, so two
    // columns from the right begin at {1, 0}. In the flexible rows the size decides: a width of
    // 340 holds three cells (3 * 110 - 10 = 320) but not four (430), and a height of 230 holds two
    // (210) but not three.
    const Case cases[] = {
        {"2 columns", {1000, 1000}, C::FixedColumnCount, 2, K::UpperLeft, A::Horizontal, {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}}},
        {"2 columns from the right", {1000, 1000}, C::FixedColumnCount, 2, K::UpperRight, A::Horizontal,
         {{1, 0}, {0, 0}, {1, 1}, {0, 1}, {1, 2}}},
        {"2 columns from the bottom", {1000, 1000}, C::FixedColumnCount, 2, K::LowerLeft, A::Horizontal,
         {{0, 2}, {1, 2}, {0, 1}, {1, 1}, {0, 0}}},
        {"3 columns from the lower right", {1000, 1000}, C::FixedColumnCount, 3, K::LowerRight, A::Horizontal,
         {{2, 1}, {1, 1}, {0, 1}, {2, 0}, {1, 0}}},
        {"2 columns, filled down", {1000, 1000}, C::FixedColumnCount, 2, K::UpperLeft, A::Vertical,
         {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}}},
        {"2 rows, filled down", {1000, 1000}, C::FixedRowCount, 2, K::UpperLeft, A::Vertical, {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}}},
        {"2 rows, filled across", {1000, 1000}, C::FixedRowCount, 2, K::UpperLeft, A::Horizontal,
         {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}}},
        {"as many columns as fit", {340, 1000}, C::Flexible, 1, K::UpperLeft, A::Horizontal, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}}},
        {"as many rows as fit", {1000, 230}, C::Flexible, 1, K::UpperLeft, A::Vertical, {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}}},
    };
    for (const Case& c : cases) {
        Grid* grid = MakeGrid(c.size, 5);
        grid->SetConstraint(c.constraint, c.count);
        grid->SetStartCorner(c.corner);
        grid->SetStartAxis(c.axis);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(CellOf(grid, i), c.cells[static_cast<size_t>(i)]) << c.name << " child " << i;
            EXPECT_EQ(grid->transform()->GetChild(i)->size(), (Vec2{100, 100})) << c.name;
        }
        Object::Destroy(grid->gameObject());
        engine.Tick(1.0 / 60.0);
    }
}

TEST_F(GridLayoutTest, ChildAlignmentPlacesTheBlockOfCells) {
    struct Case {
        TextAnchor alignment;
        Vec2 firstCentre;
    };
    // Four cells in two columns: a 210 x 210 block in a 1000 x 1000 rectangle with padding 20.
    const Case cases[] = {
        {TextAnchor::UpperLeft, {-430, 430}},
        {TextAnchor::MiddleCenter, {-55, 55}},
        {TextAnchor::LowerRight, {320, -320}},
        {TextAnchor::UpperRight, {320, 430}},
        {TextAnchor::LowerLeft, {-430, -320}},
    };
    // Upper left puts the first centre at -500 + 20 + 50 = -430. At the right, the block ends at
    // 480 and starts at 480 - 210 = 270, so the first centre is at 320.
    Grid* grid = MakeGrid({1000, 1000}, 4);
    grid->SetConstraint(Grid::Constraint::FixedColumnCount, 2);
    grid->SetPadding({20, 20, 20, 20});
    for (const Case& c : cases) {
        grid->SetChildAlignment(c.alignment);
        const Transform* first = grid->transform()->GetChild(0);
        EXPECT_NEAR(first->localPosition().x, c.firstCentre.x, 1e-3f) << static_cast<int>(c.alignment);
        EXPECT_NEAR(first->localPosition().y, c.firstCentre.y, 1e-3f) << static_cast<int>(c.alignment);
        const Transform* last = grid->transform()->GetChild(3);
        EXPECT_NEAR(last->localPosition().x, c.firstCentre.x + 110.f, 1e-3f);
        EXPECT_NEAR(last->localPosition().y, c.firstCentre.y - 110.f, 1e-3f);
    }
}

TEST_F(GridLayoutTest, FitsItsContentAndFollowsChanges) {
    Grid* grid = MakeGrid({0, 0}, 7);
    Transform* g = grid->transform();
    g->SetPivot({0.f, 1.f});
    grid->SetConstraint(Grid::Constraint::FixedColumnCount, 3);
    grid->SetPadding({10, 10, 20, 20});
    grid->SetFitContent(true, true);
    // Three columns take 3 * 110 - 10 = 320 plus 10 at each side; seven children need three rows,
    // 320 plus 20 above and below.
    EXPECT_EQ(g->size(), (Vec2{340, 360}));
    EXPECT_EQ(grid->CurrentShape().columns, 3);
    EXPECT_EQ(grid->CurrentShape().rows, 3);
    // The pivot is the top-left corner: the first cell starts just inside it.
    EXPECT_EQ(g->GetChild(0)->localPosition(), (Vec3{60, -70, 0}));

    GameObject::Create("eighth", g);
    GameObject::Create("ninth", g);
    GameObject::Create("tenth", g);
    // The tenth child opens a fourth row, 110 more; hiding it takes that row away again.
    EXPECT_EQ(g->size(), (Vec2{340, 470}));
    g->GetChild(9)->gameObject()->SetActive(false);
    EXPECT_EQ(g->size(), (Vec2{340, 360}));
    g->GetChild(0)->gameObject()->AddComponent<LayoutElement>()->SetIgnoreLayout(true);
    // Child 0 keeps its sibling index but no longer takes a cell, so child 1 moves into the first
    // one.
    EXPECT_EQ(g->GetChild(1)->localPosition(), (Vec3{60, -70, 0}));

    grid->SetCellSize({50, 50});
    EXPECT_EQ(g->size(), (Vec2{190, 210}));
    EXPECT_EQ(g->GetChild(1)->size(), (Vec2{50, 50}));

    // Flexible: the columns follow the width it is given.
    grid->SetFitContent(false, true);
    grid->SetConstraint(Grid::Constraint::Flexible);
    // Four cells of 50 with gaps of 10 and 20 of padding make a width of 250. The height given as
    // 0 is replaced by the fitted one: eight children are still laid out, so two rows take 110
    // plus 40 of padding.
    g->SetSize({20 + 4 * 60 - 10, 0});
    EXPECT_EQ(grid->CurrentShape().columns, 4);
    EXPECT_EQ(grid->CurrentShape().rows, 2);
    EXPECT_EQ(g->size().y, 40.f + 110.f);
    g->SetSize({20 + 2 * 60 - 10, 0});
    EXPECT_EQ(grid->CurrentShape().columns, 2);
    EXPECT_EQ(g->size().y, 40.f + 4 * 60.f - 10.f);
}

} // namespace
