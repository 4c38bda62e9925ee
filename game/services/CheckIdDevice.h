#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// Whether the game runs on one of the team's test devices, which send no usage events. The table of
// devices is a build setting, read on a copy's first frame; until then no device counts as a test
// device. The answer comes from class-wide state, so it holds after the copy's scene has gone.
class CheckIdDevice : public engine::Component {
public:
    // The last copy created; null once it has gone with its scene.
    static CheckIdDevice* I() { return _instance.get(); }
    // The answer from the table, and false when no copy has ever been created.
    static bool IsTestDevice();

    // Label to device identifier, in the setting's order.
    inline static std::vector<std::pair<std::string, std::string>> idDevices{};
    inline static std::string ChIdDevice{};
    inline static bool result = false;

    bool ThereAreTestID();

    std::string TypeName() const override { return "CheckIdDevice"; }

protected:
    void Awake() override;
    void Start() override;

private:
    static bool Answer();
    static void ResetClassState();
    inline static engine::Ref<CheckIdDevice> _instance{};
    inline static bool _created = false;
};
