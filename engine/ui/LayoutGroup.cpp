/*
 * Drives the layout of a group: a change calls SetDirty, which runs LayoutNow at once while the
 * group is live, and the derived class calculates and places the children one axis at a time.
 * Placing children can call back into SetDirty, so laying_ turns such nested calls into a request
 * for another pass. Afterwards the group's layout input is compared with the last one, and only a
 * difference is passed up to the parent's groups, which lets the chain end.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutUtility.h"

namespace engine {

void LayoutGroup::SetPadding(RectOffset padding) { Change(padding_, padding); }

void LayoutGroup::SetChildAlignment(TextAnchor alignment) { Change(childAlignment_, alignment); }

void LayoutGroup::SetFitContent(bool horizontal, bool vertical) {
    if (fit_[0] == horizontal && fit_[1] == vertical) return;
    fit_[0] = horizontal;
    fit_[1] = vertical;
    SetDirty();
}

void LayoutGroup::OnEnable() {
    live_ = true;
    SetDirty();
}

void LayoutGroup::OnDisable() {
    live_ = false;
    // It hears of no change until enabled again, when it lays out anyway.
    dirty_ = true;
    // No longer a layout source for the parent's groups; they hear again when it comes back.
    hasInput_ = false;
    SetParentDirty(gameObject());
}

void LayoutGroup::SetDirty() {
    dirty_ = true;
    if (laying_) {
        again_ = true;
        return;
    }
    if (live_ && !IsDestroyPending()) LayoutNow();
}

std::vector<Transform*> LayoutGroup::LayoutChildren() const {
    std::vector<Transform*> out;
    const GameObject* o = gameObject();
    if (!o) return out;
    for (const auto& child : o->children())
        if (child->activeSelf() && !child->IsDestroyPending() && !LayoutUtility::IgnoresLayout(child->transform()))
            out.push_back(child->transform());
    return out;
}

void LayoutGroup::LayoutNow() {
    if (!gameObject()) return;
    if (laying_) {
        again_ = true;
        return;
    }
    laying_ = true;
    // A change a pass makes (a child fitting itself to the size given to it, the group's own fit)
    // asks for another pass; layouts settle in two.
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        // Cleared first, so that only changes made during this pass ask for another. kMaxPasses
        // ends the loop even if the children never settle.
        again_ = false;
        const std::vector<Transform*> children = LayoutChildren();
        for (int axis = 0; axis < 2; ++axis) {
            // The group takes its fitted size before placing, because StartOffset reads that size
            // to align the children.
            if (fit_[axis]) {
                Vec2 size = transform()->size();
                LayoutUtility::SetAlong(size, axis, Calculate(axis, children).preferred);
                transform()->SetSize(size);
            }
            PlaceAlongAxis(axis, children);
        }
        if (!again_) break;
    }
    // Must be cleared before the parent is told: the parent may resize this group, and that has to
    // start a new layout here.
    laying_ = false;
    dirty_ = false;
    ++layoutCount_;

    const std::vector<Transform*> children = LayoutChildren();
    const Input now[2] = {Calculate(0, children), Calculate(1, children)};
    if (!hasInput_ || !(now[0] == input_[0]) || !(now[1] == input_[1])) {
        // Stored before the call upwards, so a nested LayoutNow compares with the current input
        // and does not report it again.
        hasInput_ = true;
        input_[0] = now[0];
        input_[1] = now[1];
        SetParentDirty(gameObject());
    }
}

void LayoutGroup::SetParentDirty(const GameObject* child) {
    if (!child || !child->parent() || child->parent()->IsDestroyPending()) return;
    for (LayoutGroup* group : child->parent()->GetComponents<LayoutGroup>()) group->SetDirty();
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    // Anchors are numbered in rows of three: 5 gives 5 % 3 = 2, so 1 across, and 5 / 3 = 1, so 0.5
    // down.
    const int index = static_cast<int>(childAlignment_);
    return axis == 0 ? static_cast<float>(index % 3) * 0.5f : static_cast<float>(index / 3) * 0.5f;
}

float LayoutGroup::StartOffset(int axis, float requiredSpace) const {
    const float padded = requiredSpace + (axis == 0 ? padding_.horizontal() : padding_.vertical());
    const float available = LayoutUtility::Along(transform()->size(), axis);
    // In a width of 400 with padding 20 left and 30 right, content of 250 leaves 100 over;
    // centred, it starts at 20 + 50 = 70. Content that is too long makes this negative, and
    // centring then spreads the overflow over both sides.
    const float surplus = available - padded;
    return (axis == 0 ? padding_.left : padding_.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(Transform* child, int axis, float pos, float size) {
    Vec2 s = child->size();
    LayoutUtility::SetAlong(s, axis, size);
    // The size is set first, since the position depends on it through the pivot.
    child->SetSize(s);
    SetChildAlongAxis(child, axis, pos);
}

void LayoutGroup::SetChildAlongAxis(Transform* child, int axis, float pos) {
    const Transform* t = transform();
    const Vec2 min = t->RectMin();
    Vec3 p = child->localPosition();
    if (axis == 0) {
        p.x = min.x + pos + child->pivot().x * child->size().x;
    } else {
        // `pos` counts down from the top while local y grows upwards. With the bottom at -100,
        // height 200, `pos` 10 and a child 40 high with pivot 0.5, y is 70.
        p.y = min.y + t->size().y - pos - (1.f - child->pivot().y) * child->size().y;
    }
    child->SetLocalPosition(p);
}

} // namespace engine
