#pragma once
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// Whether the game runs on one of the team's test devices, which send no usage events. The table of
// devices is a build setting; until it is filled no device counts as a test device.
class CheckIdDevice : public engine::Component {
public:
    // The last copy created; null when none has been.
    static CheckIdDevice* I() { return _instance.get(); }
    // The answer of I(), and false while there is no copy to ask.
    static bool IsTestDevice();

    // Label to device identifier.
    inline static std::map<std::string, std::string> idDevices{};
    inline static std::string ChIdDevice{};
    inline static bool result = false;

    bool ThereAreTestID();

    std::string TypeName() const override { return "CheckIdDevice"; }

protected:
    void Awake() override;
    void Start() override;

private:
    static void ResetClassState();
    inline static engine::Ref<CheckIdDevice> _instance{};
};
