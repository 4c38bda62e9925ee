/*
 * Holds the sizes and flags that layout groups read from one object, and marks the parent's groups
 * dirty on each real change. Setting a value already held returns early and causes no layout.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

void LayoutElement::Set(float& field, float value) {
    if (field == value) return;
    field = value;
    TellParent();
}

// Both values are stored before the parent is told, so it lays out once with the finished pair.
void LayoutElement::SetPreferredSize(float width, float height) {
    if (preferred_[0] == width && preferred_[1] == height) return;
    preferred_[0] = width;
    preferred_[1] = height;
    TellParent();
}

void LayoutElement::SetIgnoreLayout(bool ignore) {
    if (ignoreLayout_ == ignore) return;
    ignoreLayout_ = ignore;
    TellParent();
}

void LayoutElement::SetLayoutPriority(int priority) {
    if (priority_ == priority) return;
    priority_ = priority;
    TellParent();
}

void LayoutElement::TellParent() const {
    if (GameObject* o = gameObject()) LayoutGroup::SetParentDirty(o);
}

} // namespace engine
