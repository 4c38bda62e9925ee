#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine {

// A grid (Unity's GridLayoutGroup): every child gets the cell size and a cell of the grid, filled
// from the start corner along the start axis (a row at a time for Horizontal, a column at a time
// for Vertical). The number of columns (or rows) is fixed by the constraint, or, when Flexible, as
// many as fit the rectangle's width (or height, for the Vertical start axis). The grid of cells is
// placed in the rectangle (less the padding) by the child alignment.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    // The size every child gets.
    Vec2 cellSize() const { return cellSize_; }
    void SetCellSize(Vec2 size) { Change(cellSize_, size); }
    // Room between neighbouring cells, across (x) and down (y).
    Vec2 spacing() const { return spacing_; }
    void SetSpacing(Vec2 spacing) { Change(spacing_, spacing); }
    // The cell of the first child.
    Corner startCorner() const { return startCorner_; }
    void SetStartCorner(Corner corner) { Change(startCorner_, corner); }
    // Whether cells fill a row at a time (Horizontal) or a column at a time (Vertical).
    Axis startAxis() const { return startAxis_; }
    void SetStartAxis(Axis axis) { Change(startAxis_, axis); }
    // What fixes the number of columns or rows; the count is at least 1.
    Constraint constraint() const { return constraint_; }
    int constraintCount() const { return constraintCount_; }
    void SetConstraint(Constraint constraint, int count = 1);

    // The columns and rows the children take now (from the rectangle's current size).
    struct Shape {
        int columns = 0;
        int rows = 0;
    };
    Shape CurrentShape() const;

protected:
    Input Calculate(int axis, const std::vector<Transform*>& children) const override;
    void PlaceAlongAxis(int axis, const std::vector<Transform*>& children) override;

private:
    // Cells that fit `space` along an axis (at least 1).
    int FittingCells(int axis, float space) const;
    // Length of `count` cells and the spacing between them.
    float Span(int axis, int count) const;
    Shape ShapeFor(int childCount) const;

    Vec2 cellSize_{100.f, 100.f};
    Vec2 spacing_{};
    Corner startCorner_ = Corner::UpperLeft;
    Axis startAxis_ = Axis::Horizontal;
    Constraint constraint_ = Constraint::Flexible;
    int constraintCount_ = 2;
};

} // namespace engine
