#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine {

// Base of the row and the column (Unity's HorizontalOrVerticalLayoutGroup): children one after
// another along the main axis, `spacing` apart, from the left (row) or the top (column).
//
// Each child has a least, a preferred and a flexible size along each axis. Where the group does not
// control the child's size along an axis, all three are the child's own size (flexible 0); where it
// does, they come from the child's layout sources (LayoutElement, a layout group on the child; 0
// when none gives one) and the group sets the child's size. Force-expand raises a child's flexible
// size to at least 1.
//
// Main axis: with room for less than the preferred sizes, each child gets between its least and
// preferred size (the same fraction of the way for all); the room left over the preferred sizes
// goes to the flexible children in proportion to their flexible sizes, and when there are none the
// children sit as a block placed by the child alignment. A child whose size is not controlled keeps
// its size and sits in its slot by the alignment. Cross axis: each child takes the inner size
// clamped between its least size and (flexible ? the whole size : its preferred size), placed by
// the alignment.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    // Room between neighbouring children along the main axis.
    float spacing() const { return spacing_; }
    void SetSpacing(float spacing) { Change(spacing_, spacing); }
    // Whether the group sets its children's width and height (otherwise each keeps its own).
    bool childControlWidth() const { return control_[0]; }
    bool childControlHeight() const { return control_[1]; }
    void SetChildControlSize(bool width, bool height);
    // Whether children take the spare room even when their layout sources give no flexible size.
    bool childForceExpandWidth() const { return expand_[0]; }
    bool childForceExpandHeight() const { return expand_[1]; }
    void SetChildForceExpand(bool width, bool height);

    // True for a column, false for a row.
    bool vertical() const { return vertical_; }

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

    Input Calculate(int axis, const std::vector<Transform*>& children) const override;
    void PlaceAlongAxis(int axis, const std::vector<Transform*>& children) override;

private:
    struct ChildSizes {
        float min = 0.f;
        float preferred = 0.f;
        float flexible = 0.f;
    };
    ChildSizes SizesOf(const Transform* child, int axis) const;
    bool IsCrossAxis(int axis) const { return vertical_ != (axis == 1); }

    bool vertical_ = false;
    float spacing_ = 0.f;
    bool control_[2] = {false, false};
    bool expand_[2] = {false, false};
};

} // namespace engine
