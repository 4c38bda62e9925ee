/*
 * Start launches a coroutine that waits three seconds and then asks the platform to check its
 * dependencies. The answer is posted to the main thread, where it either brings up the default
 * instance or logs the status as an error.
 */
#include "game/services/FBAnalyticsManager.h"

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/AppServices.h"
#include "engine/platform/MainThreadPump.h"
#include "engine/platform/MainThreadQueue.h"

namespace {

void DependenciesChecked(engine::AppServices::DependencyStatus status) {
    if (status == engine::AppServices::DependencyStatus::Available) {
        engine::AppServices::Current().DefaultInstance();
        return;
    }
    engine::Log::Error("Could not resolve all application-services dependencies: " +
                       std::string(engine::AppServices::StatusName(status)));
}

// The answer may come on the platform's thread; it is handled on the main thread, where the log is read.
void CheckDependencies() {
    const std::weak_ptr<const void> token = engine::MainThreadPump::Ensure();
    engine::AppServices::Current().CheckAndFixDependenciesAsync([token](engine::AppServices::DependencyStatus status) {
        // The token is tested when the posted call runs, not when it is queued, because it can
        // expire while the call waits.
        engine::MainThreadQueue::Shared().Post([token, status] {
            if (!token.expired()) DependenciesChecked(status);
        });
    });
}

} // namespace

void FBAnalyticsManager::Start() { StartCoroutine(InitializeFBAnalyticsManager()); }

engine::Routine FBAnalyticsManager::InitializeFBAnalyticsManager() {
    co_await engine::Seconds(kStartDelaySeconds);
    CheckDependencies();
}
