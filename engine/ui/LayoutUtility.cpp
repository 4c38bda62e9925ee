/*
 * Answers what size an object asks for by querying the enabled layout sources among its
 * components. The getters share Property and differ in the value they fetch.
 */
#include "engine/ui/LayoutUtility.h"

#include <algorithm>
#include <climits>

#include "engine/core/GameObject.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/LayoutElement.h"

namespace engine {

// The highest priority with a usable value wins, and the largest value among equals. If a group at
// priority 0 says 300 and an element at priority 1 says -1, the result is 300; if the element says
// 0, it is 0.
float LayoutUtility::Property(const Transform* t, float (ILayoutElement::*get)(int) const, int axis, float fallback) {
    if (!t) return fallback;
    float value = fallback;
    int best = INT_MIN;
    bool found = false;
    for (const auto& c : t->gameObject()->components()) {
        if (c->IsDestroyPending() || !c->enabled()) continue;
        const auto* source = dynamic_cast<const ILayoutElement*>(c.get());
        if (!source) continue;
        const int priority = source->layoutPriority();
        if (found && priority < best) continue;
        const float v = (source->*get)(axis);
        if (!(v >= 0.f)) continue;  // negative (or not a number): gives nothing
        if (!found || priority > best) {
            best = priority;
            value = v;
            found = true;
        } else if (v > value) {
            value = v;
        }
    }
    return value;
}

float LayoutUtility::GetMinSize(const Transform* t, int axis) {
    return Property(t, &ILayoutElement::LayoutMinSize, axis, 0.f);
}

float LayoutUtility::GetPreferredSize(const Transform* t, int axis) {
    // The preferred size is never below the minimum: 80 and 50 give 80.
    return std::max(GetMinSize(t, axis), Property(t, &ILayoutElement::LayoutPreferredSize, axis, 0.f));
}

float LayoutUtility::GetFlexibleSize(const Transform* t, int axis) {
    return Property(t, &ILayoutElement::LayoutFlexibleSize, axis, 0.f);
}

bool LayoutUtility::IgnoresLayout(const Transform* t) {
    if (!t) return false;
    // One enabled element that ignores layout is enough; priority plays no part.
    for (const auto& c : t->gameObject()->components()) {
        if (c->IsDestroyPending() || !c->enabled()) continue;
        if (const auto* e = dynamic_cast<const LayoutElement*>(c.get()); e && e->ignoreLayout()) return true;
    }
    return false;
}

} // namespace engine
