#pragma once

namespace engine {

// A component that tells layout groups how big its object would like to be along an axis (0 is
// horizontal, 1 vertical): the least size, the preferred size, and the share of the spare room it
// takes (flexible). A negative value gives nothing. Among the enabled sources on one object the
// highest layoutPriority that gives a value wins, and the largest value among sources of that
// priority (layout groups are sources of priority 0, layout elements of 1 by default).
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    // The least size along the axis.
    virtual float LayoutMinSize(int axis) const = 0;
    // The size wanted when there is room.
    virtual float LayoutPreferredSize(int axis) const = 0;
    // The share of the room left over the preferred sizes.
    virtual float LayoutFlexibleSize(int axis) const = 0;
    // Which source wins on an object that has several.
    virtual int layoutPriority() const = 0;
};

} // namespace engine
