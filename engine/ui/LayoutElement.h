#pragma once
#include "engine/core/Component.h"
#include "engine/ui/ILayoutElement.h"

namespace engine {

// Sizes a row or column group should give its object (a grid gives every child its cell size),
// over what other sources on the object (a layout group on it) say: each value counts when it is 0
// or more (-1, the default, gives nothing). With ignoreLayout the row, column and grid groups leave
// the object where it is. A change tells the parent's layout groups at once.
class LayoutElement : public Component, public ILayoutElement {
public:
    // The least size: a row or column shrinking its children never goes below it.
    float minWidth() const { return min_[0]; }
    void SetMinWidth(float v) { Set(min_[0], v); }
    float minHeight() const { return min_[1]; }
    void SetMinHeight(float v) { Set(min_[1], v); }
    // The size wanted when there is room.
    float preferredWidth() const { return preferred_[0]; }
    void SetPreferredWidth(float v) { Set(preferred_[0], v); }
    float preferredHeight() const { return preferred_[1]; }
    void SetPreferredHeight(float v) { Set(preferred_[1], v); }
    // Share of the spare room along the row or column (relative to the other children's shares).
    float flexibleWidth() const { return flexible_[0]; }
    void SetFlexibleWidth(float v) { Set(flexible_[0], v); }
    float flexibleHeight() const { return flexible_[1]; }
    void SetFlexibleHeight(float v) { Set(flexible_[1], v); }
    // Shorthand for SetPreferredWidth and SetPreferredHeight.
    void SetPreferredSize(float width, float height);

    // Left out of its parent's layout group: neither placed nor counted.
    bool ignoreLayout() const { return ignoreLayout_; }
    void SetIgnoreLayout(bool ignore);
    // Which source wins when several on the object give a value (the highest; 1 by default).
    int layoutPriority() const override { return priority_; }
    void SetLayoutPriority(int priority);

    // The values above by axis (0 width, 1 height), for the layout groups.
    float LayoutMinSize(int axis) const override { return min_[axis == 0 ? 0 : 1]; }
    float LayoutPreferredSize(int axis) const override { return preferred_[axis == 0 ? 0 : 1]; }
    float LayoutFlexibleSize(int axis) const override { return flexible_[axis == 0 ? 0 : 1]; }

protected:
    void OnEnable() override { TellParent(); }
    void OnDisable() override { TellParent(); }

private:
    void Set(float& field, float value);
    void TellParent() const;

    float min_[2] = {-1.f, -1.f};
    float preferred_[2] = {-1.f, -1.f};
    float flexible_[2] = {-1.f, -1.f};
    bool ignoreLayout_ = false;
    int priority_ = 1;
};

} // namespace engine
