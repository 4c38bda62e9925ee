#pragma once
#include <string>

#include "engine/core/Component.h"

// The tap catcher the tutorial places over a zone of its level screen. The level controller only
// carries it for the tutorial controller; nothing of it is built yet.
class ClickInterceptorForTutorialBottom : public engine::Component {
public:
    std::string TypeName() const override { return "ClickInterceptorForTutorialBottom"; }
};
