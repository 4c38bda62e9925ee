#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace ui {

// Adds a tap handler that calls `operation` on `target` while the target lives; a destroyed target
// makes the tap do nothing.
template <class Target>
void Bind(engine::Button* button, Target* target, void (Target::*operation)()) {
    if (!button || !target) return;
    const engine::Ref<Target> ref(target);
    button->onClick.AddListener([ref, operation] {
        if (Target* live = ref.get()) (live->*operation)();
    });
}

} // namespace ui
