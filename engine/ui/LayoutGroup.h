#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class GameObject;
class Transform;

// Base of the row, column and grid groups: places the object's direct children inside its
// rectangle less the padding. It places only active children that are not being destroyed and
// have no enabled LayoutElement with ignoreLayout, in sibling order, by setting their localPosition
// (and, where the group controls it, their size); it adds no objects and changes no anchors.
//
// When it lays out: at once, in the call that made the change, while the group is enabled and
// active (after its OnEnable): when it is enabled, when a child is added, removed, destroyed,
// re-ordered, activated or deactivated, when a child's rectangle or LayoutElement changes, when
// the group's own rectangle or settings change, and when SetDirty is called. While disabled or
// inactive it only marks itself dirty and lays out when enabled again; a frame's Update lays out a
// group still marked dirty. LayoutNow lays out at once in any state. A group whose layout input
// (its min, preferred and flexible sizes) changed tells its parent's layout groups.
class LayoutGroup : public Component, public ILayoutElement {
public:
    // Space kept free inside the rectangle's edges.
    RectOffset padding() const { return padding_; }
    void SetPadding(RectOffset padding);
    // Where the children sit when they take less room than the rectangle gives.
    TextAnchor childAlignment() const { return childAlignment_; }
    void SetChildAlignment(TextAnchor alignment);

    // Fit the group's own size to its children (its preferred size) along each axis, like a content
    // size fitter: for a scroll view's content. The pivot stays where it is, so a pivot at the top
    // edge makes the group grow downwards.
    bool fitWidth() const { return fit_[0]; }
    bool fitHeight() const { return fit_[1]; }
    void SetFitContent(bool horizontal, bool vertical);

    // Asks for a new layout: now when enabled and active, otherwise when next enabled.
    void SetDirty();
    bool dirty() const { return dirty_; }
    // Lays the children out now, whether or not the group is enabled.
    void LayoutNow();
    // The children this group places, in sibling order.
    std::vector<Transform*> LayoutChildren() const;
    // How many layouts ran; tests read it.
    uint64_t layoutCount() const { return layoutCount_; }

    // The sizes this group asks of its own parent's layout, from its children.
    float LayoutMinSize(int axis) const override { return Calculate(axis, LayoutChildren()).min; }
    float LayoutPreferredSize(int axis) const override { return Calculate(axis, LayoutChildren()).preferred; }
    float LayoutFlexibleSize(int axis) const override { return Calculate(axis, LayoutChildren()).flexible; }
    int layoutPriority() const override { return 0; }

    // Asks the layout groups on the object's parent for a new layout (a child's layout input changed).
    static void SetParentDirty(const GameObject* child);

protected:
    // What the children ask for along an axis, padding included.
    struct Input {
        float min = 0.f;
        float preferred = 0.f;
        float flexible = -1.f;
        bool operator==(const Input&) const = default;
    };

    // The layout input along an axis (0 horizontal, 1 vertical) for these children.
    virtual Input Calculate(int axis, const std::vector<Transform*>& children) const = 0;
    // Places the children along an axis; horizontal first, then vertical.
    virtual void PlaceAlongAxis(int axis, const std::vector<Transform*>& children) = 0;

    // 0 for left or upper, 0.5 for centre or middle, 1 for right or lower.
    float AlignmentOnAxis(int axis) const;
    // Where content `requiredSpace` long (padding not included) starts, from the left or top edge.
    float StartOffset(int axis, float requiredSpace) const;
    // Puts the child's rectangle `pos` from the group's left (axis 0) or top (axis 1) edge, with the
    // given size along that axis.
    void SetChildAlongAxis(Transform* child, int axis, float pos, float size);
    // The same, keeping the child's size.
    void SetChildAlongAxis(Transform* child, int axis, float pos);
    // Sets a setting and lays out again when it changed.
    template <class T>
    void Change(T& field, const T& value) {
        if (field == value) return;
        field = value;
        SetDirty();
    }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override {
        if (dirty_) LayoutNow();
    }
    void OnTransformChildrenChanged() override { SetDirty(); }
    void OnRectTransformDimensionsChange() override { SetDirty(); }
    void OnChildRectTransformDimensionsChange() override { SetDirty(); }

private:
    static constexpr int kMaxPasses = 4;

    RectOffset padding_{};
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
    bool fit_[2] = {false, false};
    bool dirty_ = true;
    // Between OnEnable and OnDisable.
    bool live_ = false;
    bool laying_ = false;
    bool again_ = false;
    bool hasInput_ = false;
    Input input_[2]{};
    uint64_t layoutCount_ = 0;
};

} // namespace engine
