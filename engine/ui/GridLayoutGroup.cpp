/*
 * Derives a grid shape from the child count, the constraint and the start axis, reports the room
 * it needs and puts the children in their cells. Calculate answers for one axis at a time, while
 * PlaceAlongAxis sets widths for axis 0 and leaves all positioning to axis 1. In a Flexible grid
 * both rely on FittingCells, so the result follows the rectangle's current size along the start
 * axis.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/ui/LayoutUtility.h"

namespace engine {
namespace {
// Rounds up, so a partly filled line counts: 7 cells at 3 per line take 3 lines.
int CeilDiv(int a, int b) { return b > 0 ? (a + b - 1) / b : a; }
} // namespace

void GridLayoutGroup::SetConstraint(Constraint constraint, int count) {
    // At least 1, because the count is later used as a divisor and as a line length.
    count = std::max(count, 1);
    if (constraint_ == constraint && constraintCount_ == count) return;
    constraint_ = constraint;
    constraintCount_ = count;
    SetDirty();
}

int GridLayoutGroup::FittingCells(int axis, float space) const {
    const float step = LayoutUtility::Along(cellSize_, axis) + LayoutUtility::Along(spacing_, axis);
    // Cells that take up no room along the axis fit without limit; callers clamp the result to the
    // number of children.
    if (step <= 0.f) return INT_MAX;
    const float inner = space - (axis == 0 ? padding().horizontal() : padding().vertical());
    // A line has one gap fewer than cells, so one spacing is added before dividing. Cells of 100
    // with spacing 10 in 320 units give 330 / 110 = 3. The small extra keeps an exact fit from
    // being rounded down to one cell less.
    const float fit = std::floor((inner + LayoutUtility::Along(spacing_, axis) + 0.001f) / step);
    return fit < 1.f ? 1 : (fit > static_cast<float>(INT_MAX) ? INT_MAX : static_cast<int>(fit));
}

float GridLayoutGroup::Span(int axis, int count) const {
    if (count <= 0) return 0.f;
    return static_cast<float>(count) * LayoutUtility::Along(cellSize_, axis) +
           static_cast<float>(count - 1) * LayoutUtility::Along(spacing_, axis);
}

GridLayoutGroup::Shape GridLayoutGroup::ShapeFor(int n) const {
    if (n <= 0) return {};
    int perLine = 1;  // cells along the start axis
    switch (constraint_) {
    case Constraint::FixedColumnCount:
        // When filling by columns, a line is a column, so the fixed column count sets how many
        // rows each one needs: 7 children in 3 columns give 3 per line.
        perLine = startAxis_ == Axis::Horizontal ? constraintCount_ : CeilDiv(n, constraintCount_);
        break;
    case Constraint::FixedRowCount:
        perLine = startAxis_ == Axis::Vertical ? constraintCount_ : CeilDiv(n, constraintCount_);
        break;
    case Constraint::Flexible: {
        const int axis = startAxis_ == Axis::Horizontal ? 0 : 1;
        perLine = FittingCells(axis, LayoutUtility::Along(transform()->size(), axis));
        break;
    }
    }
    // Capped at the child count so the shape holds no unused cells along a line: 2 children where
    // 5 fit make a grid 2 wide, and alignment works on that width. The early return for no
    // children keeps the clamp's bounds in order.
    perLine = std::clamp(perLine, 1, n);
    const int lines = CeilDiv(n, perLine);
    return startAxis_ == Axis::Horizontal ? Shape{perLine, lines} : Shape{lines, perLine};
}

GridLayoutGroup::Shape GridLayoutGroup::CurrentShape() const {
    return ShapeFor(static_cast<int>(LayoutChildren().size()));
}

LayoutGroup::Input GridLayoutGroup::Calculate(int axis, const std::vector<Transform*>& children) const {
    const int n = static_cast<int>(children.size());
    const float padding = axis == 0 ? this->padding().horizontal() : this->padding().vertical();
    int least = 0;
    int preferred = 0;
    const bool fixesThisAxis = (axis == 0 && constraint_ == Constraint::FixedColumnCount) ||
                               (axis == 1 && constraint_ == Constraint::FixedRowCount);
    const bool fixesOtherAxis = (axis == 0 && constraint_ == Constraint::FixedRowCount) ||
                                (axis == 1 && constraint_ == Constraint::FixedColumnCount);
    if (fixesThisAxis) {
        // The fixed count, whatever the number of children (the grid keeps its width or height).
        least = preferred = constraintCount_;
    } else if (n == 0) {
        least = preferred = 0;
    } else if (fixesOtherAxis) {
        least = preferred = CeilDiv(n, constraintCount_);
    } else {
        // Flexible: along the start axis as few as one line of cells or a square-ish block; across
        // it, the lines that the current size along the start axis needs.
        const int startAxis = startAxis_ == Axis::Horizontal ? 0 : 1;
        if (axis == startAxis) {
            least = 1;
            // The smallest square that holds all the children sets the preferred length: 10
            // children ask for 4 cells.
            preferred = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
        } else {
            // This reads the rectangle's size along the other axis, so a row-filling grid needs
            // its width settled before its height is calculated.
            const int perLine = FittingCells(startAxis, LayoutUtility::Along(transform()->size(), startAxis));
            least = preferred = CeilDiv(n, std::clamp(perLine, 1, n));
        }
    }
    return Input{padding + Span(axis, least), padding + Span(axis, std::max(least, preferred)), -1.f};
}

void GridLayoutGroup::PlaceAlongAxis(int axis, const std::vector<Transform*>& children) {
    if (axis == 0) {
        // Only the width is set here, and the height is passed back unchanged. Positions wait for
        // the vertical pass, which sets both coordinates.
        for (Transform* child : children) child->SetSize({cellSize_.x, child->size().y});
        return;
    }
    const int n = static_cast<int>(children.size());
    const Shape shape = ShapeFor(n);
    if (n == 0) return;
    const float startX = StartOffset(0, Span(0, shape.columns));
    const float startY = StartOffset(1, Span(1, shape.rows));
    const bool rightToLeft = startCorner_ == Corner::UpperRight || startCorner_ == Corner::LowerRight;
    const bool bottomUp = startCorner_ == Corner::LowerLeft || startCorner_ == Corner::LowerRight;
    const int perLine = startAxis_ == Axis::Horizontal ? shape.columns : shape.rows;
    for (int i = 0; i < n; ++i) {
        // With 3 columns filled by rows, child 3 gets column 3 % 3 = 0 and row 3 / 3 = 1.
        int column = startAxis_ == Axis::Horizontal ? i % perLine : i / perLine;
        int row = startAxis_ == Axis::Horizontal ? i / perLine : i % perLine;
        // Mirroring uses the whole grid's size, so a short last line still begins at the start
        // corner's side: column 0 of 3 becomes column 2.
        if (rightToLeft) column = shape.columns - 1 - column;
        if (bottomUp) row = shape.rows - 1 - row;
        Transform* child = children[static_cast<size_t>(i)];
        SetChildAlongAxis(child, 0, startX + (cellSize_.x + spacing_.x) * static_cast<float>(column), cellSize_.x);
        SetChildAlongAxis(child, 1, startY + (cellSize_.y + spacing_.y) * static_cast<float>(row), cellSize_.y);
    }
}

} // namespace engine
