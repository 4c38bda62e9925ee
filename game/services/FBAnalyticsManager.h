#pragma once
#include <string>

#include "engine/core/Component.h"

// Brings up the application-services platform once, a few seconds after start. It lives on the kept
// object, so the start-up outlives the loading scene. Nothing in the game waits for it.
class FBAnalyticsManager : public engine::Component {
public:
    static constexpr float kStartDelaySeconds = 3.f;

    engine::Routine InitializeFBAnalyticsManager();

    std::string TypeName() const override { return "FBAnalyticsManager"; }

protected:
    void Start() override;
};
