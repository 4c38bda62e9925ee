/*
 * Measures how much room a group's children want along one axis, then divides the group's actual
 * size among them. SizesOf feeds both passes, so measuring and placing work from the same numbers
 * for a child. IsCrossAxis decides whether the children's sizes add up or only the largest counts.
 * On the main axis PlaceAlongAxis calls Calculate again for the totals instead of relying on
 * stored results.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/ui/LayoutUtility.h"

namespace engine {

void HorizontalOrVerticalLayoutGroup::SetChildControlSize(bool width, bool height) {
    // Unchanged values return here, so only a real change marks the layout dirty.
    if (control_[0] == width && control_[1] == height) return;
    control_[0] = width;
    control_[1] = height;
    SetDirty();
}

void HorizontalOrVerticalLayoutGroup::SetChildForceExpand(bool width, bool height) {
    if (expand_[0] == width && expand_[1] == height) return;
    expand_[0] = width;
    expand_[1] = height;
    SetDirty();
}

HorizontalOrVerticalLayoutGroup::ChildSizes HorizontalOrVerticalLayoutGroup::SizesOf(const Transform* child,
                                                                                   int axis) const {
    ChildSizes s;
    if (!control_[axis]) {
        s.min = LayoutUtility::Along(child->size(), axis);
        s.preferred = s.min;
        s.flexible = 0.f;
    } else {
        s.min = LayoutUtility::GetMinSize(child, axis);
        s.preferred = LayoutUtility::GetPreferredSize(child, axis);
        s.flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // This applies to uncontrolled children too: their slot can grow although their own size
    // stays.
    if (expand_[axis]) s.flexible = std::max(s.flexible, 1.f);
    return s;
}

// Padding is the starting value, so a group without children still asks for it. Two children
// preferring 50 each, with padding 20 and spacing 10, need 20 + 60 + 60 - 10 = 130 on the main
// axis but 70 on the cross axis.
LayoutGroup::Input HorizontalOrVerticalLayoutGroup::Calculate(int axis, const std::vector<Transform*>& children) const {
    const float padding = axis == 0 ? this->padding().horizontal() : this->padding().vertical();
    Input in{padding, padding, 0.f};
    const bool cross = IsCrossAxis(axis);
    for (const Transform* child : children) {
        const ChildSizes s = SizesOf(child, axis);
        if (cross) {
            in.min = std::max(in.min, s.min + padding);
            in.preferred = std::max(in.preferred, s.preferred + padding);
            in.flexible = std::max(in.flexible, s.flexible);
        } else {
            in.min += s.min + spacing_;
            in.preferred += s.preferred + spacing_;
            in.flexible += s.flexible;
        }
    }
    if (!cross && !children.empty()) {
        in.min -= spacing_;
        in.preferred -= spacing_;
    }
    in.preferred = std::max(in.min, in.preferred);
    return in;
}

void HorizontalOrVerticalLayoutGroup::PlaceAlongAxis(int axis, const std::vector<Transform*>& children) {
    const float size = LayoutUtility::Along(transform()->size(), axis);
    const float alignment = AlignmentOnAxis(axis);
    const float padding = axis == 0 ? this->padding().horizontal() : this->padding().vertical();

    if (IsCrossAxis(axis)) {
        const float inner = size - padding;
        for (Transform* child : children) {
            const ChildSizes s = SizesOf(child, axis);
            // The upper bound is never below s.min, as std::clamp requires. With size 100, padding
            // 20, min 10, preferred 50 and no flexible size, this is clamp(80, 10, 50) = 50.
            const float required = std::clamp(inner, s.min, std::max(s.min, s.flexible > 0.f ? size : s.preferred));
            const float start = StartOffset(axis, required);
            if (control_[axis]) {
                SetChildAlongAxis(child, axis, start, required);
            } else {
                const float offsetInCell = (required - LayoutUtility::Along(child->size(), axis)) * alignment;
                SetChildAlongAxis(child, axis, start + offsetInCell);
            }
        }
        return;
    }

    const Input total = Calculate(axis, children);
    float pos = axis == 0 ? this->padding().left : this->padding().top;
    float flexibleMultiplier = 0.f;
    const float surplus = size - total.preferred;
    if (surplus > 0.f) {
        if (total.flexible == 0.f) {
            // StartOffset is given the content's size without padding, while total.preferred
            // includes it.
            pos = StartOffset(axis, total.preferred - padding);
        } else if (total.flexible > 0.f) {
            // A surplus of 90 over a flexible total of 3 gives 30 per unit, so a child with
            // flexible 2 grows by 60.
            flexibleMultiplier = surplus / total.flexible;
        }
    }
    float minToPreferred = 0.f;
    // Equal totals would divide by zero, so the fraction then stays 0. A size of 100 between 60
    // and 140 gives 0.5.
    if (total.min != total.preferred) minToPreferred = Clamp01((size - total.min) / (total.preferred - total.min));

    for (Transform* child : children) {
        const ChildSizes s = SizesOf(child, axis);
        const float childSize = Lerp(s.min, s.preferred, minToPreferred) + s.flexible * flexibleMultiplier;
        if (control_[axis]) {
            SetChildAlongAxis(child, axis, pos, childSize);
        } else {
            const float offsetInCell = (childSize - LayoutUtility::Along(child->size(), axis)) * alignment;
            SetChildAlongAxis(child, axis, pos + offsetInCell);
        }
        // Advances by the slot, not by the child's own size, so an uncontrolled child cannot shift
        // its neighbours.
        pos += childSize + spacing_;
    }
}

} // namespace engine
