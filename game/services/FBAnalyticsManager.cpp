#include "game/services/FBAnalyticsManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/platform/AppServices.h"

namespace {
// Runs on whatever thread the platform answers on: it touches no game state, and the log is safe there.
void DependenciesChecked(engine::AppServices::DependencyStatus status) {
    if (status == engine::AppServices::DependencyStatus::Available) {
        engine::AppServices::Current().DefaultInstance();
        return;
    }
    engine::Log::Error("Could not resolve all application-services dependencies: " +
                       std::string(engine::AppServices::StatusName(status)));
}
} // namespace

void FBAnalyticsManager::Start() { StartCoroutine(InitializeFBAnalyticsManager()); }

engine::Routine FBAnalyticsManager::InitializeFBAnalyticsManager() {
    co_await engine::Seconds(kStartDelaySeconds);
    engine::AppServices::Current().CheckAndFixDependenciesAsync(&DependenciesChecked);
}
