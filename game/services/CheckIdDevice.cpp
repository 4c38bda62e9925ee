#include "game/services/CheckIdDevice.h"

#include "engine/core/ClassState.h"
#include "engine/platform/DeviceInfo.h"

bool CheckIdDevice::IsTestDevice() {
    CheckIdDevice* checker = I();
    return checker ? checker->ThereAreTestID() : false;
}

void CheckIdDevice::ResetClassState() {
    _instance.reset();
    idDevices.clear();
    ChIdDevice.clear();
    result = false;
}

void CheckIdDevice::Awake() {
    static const bool registered = (engine::ClassState::Register(&CheckIdDevice::ResetClassState), true);
    (void)registered;
    _instance = this;
    idDevices.clear();
}

void CheckIdDevice::Start() { ChIdDevice = engine::DeviceInfo::UniqueIdentifier(); }

bool CheckIdDevice::ThereAreTestID() {
    result = false;
    for (const auto& [label, id] : idDevices)
        if (id == ChIdDevice) result = true;
    return result;
}
