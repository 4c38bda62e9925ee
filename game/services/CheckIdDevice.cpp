/*
 * Awake marks that a copy exists and empties the device table, Start fills the table and reads
 * this device's identifier, and each query compares the two afresh.
 */
#include "game/services/CheckIdDevice.h"

#include "engine/core/ClassState.h"
#include "engine/platform/DeviceInfo.h"
#include "game/data/BuildSettings.h"

bool CheckIdDevice::IsTestDevice() { return _created && Answer(); }

void CheckIdDevice::ResetClassState() {
    _instance.reset();
    _created = false;
    idDevices.clear();
    ChIdDevice.clear();
    result = false;
}

void CheckIdDevice::Awake() {
    static const bool registered = (engine::ClassState::Register(&CheckIdDevice::ResetClassState), true);
    (void)registered;
    _instance = this;
    _created = true;
    // The table is class-wide, so without this a later copy's Start would append to the entries an
    // earlier copy left.
    idDevices.clear();
}

void CheckIdDevice::Start() {
    ChIdDevice = engine::DeviceInfo::UniqueIdentifier();
    for (const auto& [label, id] : BuildSettings::kAnalyticsTestDevices) idDevices.emplace_back(label, id);
}

bool CheckIdDevice::ThereAreTestID() { return Answer(); }

bool CheckIdDevice::Answer() {
    result = false;
    for (const auto& [label, id] : idDevices)
        if (id == ChIdDevice) result = true;
    return result;
}
