#pragma once
#include <string>

#include "engine/core/Component.h"

// A switch row of the settings pop-up for one accessibility setting: its tap flips the setting,
// and the row's animator (boolean "IsOn") shows the state, as the sound switches do.
class AccessSwitch : public engine::Component {
public:
    static constexpr const char* kParameter = "IsOn";

    // The stored setting's key (AccessSettings).
    const char* key = nullptr;

    void ChangeState();

    std::string TypeName() const override { return "AccessSwitch"; }

protected:
    void Start() override;

private:
    void SetPosition(bool on);
};
