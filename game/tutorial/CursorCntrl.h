#pragma once
#include <string>

#include "engine/core/Component.h"

// The tutorial's guide cursor. Only the operation the level play calls exists so far.
class CursorCntrl : public engine::Component {
public:
    // Stops the cursor's click pulse; nothing pulses yet.
    void StopShowClickAnimation() {}

    std::string TypeName() const override { return "CursorCntrl"; }
};
