#pragma once
#include <atomic>

#include "engine/platform/AppServices.h"

namespace engine {

// The application-services platform of this build: the dependency check answers on a thread of its
// own, Available unless SetAvailable(false) asked for UnavailableOther.
class LocalAppServices : public AppServices {
public:
    static void SetAvailable(bool available);
    static bool available();
    // How often the default application object was obtained in this process.
    static int instancesObtained();

    void CheckAndFixDependenciesAsync(CheckDone done) override;
    void DefaultInstance() override;
};

} // namespace engine
