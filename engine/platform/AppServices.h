#pragma once
#include <functional>
#include <memory>
#include <string_view>

namespace engine {

// An application-services platform that is brought up once at start.
class AppServices {
public:
    // The platform's answer to its dependency check; only the first value means ready.
    enum class DependencyStatus {
        Available = 0,
        UnavailableDisabled,
        UnavailableInvalid,
        UnavailableMissing,
        UnavailablePermission,
        UnavailableUpdating,
        UnavailableUpdaterequired,
        UnavailableOther,
    };
    using CheckDone = std::function<void(DependencyStatus)>;

    virtual ~AppServices() = default;
    // Checks, and where it can repairs, what the platform needs; done may run on another thread.
    virtual void CheckAndFixDependenciesAsync(CheckDone done) = 0;
    // The default application object, which brings the platform up.
    virtual void DefaultInstance() = 0;

    static std::string_view StatusName(DependencyStatus status);

    // The platform in use: the installed one, else the local one.
    static AppServices& Current();
    static void Install(std::shared_ptr<AppServices> platform);
};

} // namespace engine
