// Which outside services the game talks to: installed ones, or the local ones of this build.
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/core/ClassState.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Json.h"
#include "engine/platform/LocalAdvertising.h"
#include "engine/platform/LocalAnalytics.h"
#include "engine/platform/LocalAppServices.h"

namespace engine {
namespace {

// One replaceable service with the mutex that guards it. An empty pointer means that the local
// service of this build is used.
template <class Service>
struct Slot {
    std::mutex mutex;
    std::shared_ptr<Service> installed;
};

// Built on first use inside the function, so the slot is ready even when another file's static
// initialiser asks for it.
Slot<AdvertisingService>& AdsSlot() {
    static Slot<AdvertisingService> slot;
    return slot;
}
Slot<UsageAnalytics>& AnalyticsSlot() {
    static Slot<UsageAnalytics> slot;
    return slot;
}
Slot<AppServices>& AppSlot() {
    static Slot<AppServices> slot;
    return slot;
}

// Atomic because the static accessors of LocalAppServices read and change them without a lock.
std::atomic<bool> g_appServicesAvailable{true};
std::atomic<int> g_instancesObtained{0};

// The local services live for the process: a thread still answering for an earlier run finds them.
LocalAnalytics& LocalSink() {
    // Allocated and never deleted, so destruction of statics at process exit cannot take it from a
    // thread that is still running.
    static LocalAnalytics* sink = new LocalAnalytics();
    return *sink;
}
LocalAppServices& LocalPlatform() {
    static LocalAppServices* platform = new LocalAppServices();
    return *platform;
}

// Puts this file's state back to its starting point: no installed services, a sink that reports
// failures again, dependencies available and a count of zero. Each slot is locked in a scope of
// its own, so two of these mutexes are never held together and no lock order has to be kept.
void ResetServices() {
    {
        std::lock_guard lock(AdsSlot().mutex);
        AdsSlot().installed.reset();
    }
    {
        std::lock_guard lock(AnalyticsSlot().mutex);
        AnalyticsSlot().installed.reset();
    }
    {
        std::lock_guard lock(AppSlot().mutex);
        AppSlot().installed.reset();
    }
    LocalSink().ResetForRun();
    g_appServicesAvailable = true;
    g_instancesObtained = 0;
}

void RegisterReset() {
    // The comma expression makes the registration part of initialising a static, which the
    // language runs once even when several threads arrive together. Current and Install of each
    // service call this first, so the reset is registered before a slot is used.
    static const bool registered = (ClassState::Register(&ResetServices), true);
    (void)registered;
}

} // namespace

// The lock covers only the choice between the installed service and the local one. The caller
// receives a plain reference that does not keep an installed service alive, so ask again after an
// Install or a reset instead of storing it.
AdvertisingService& AdvertisingService::Current() {
    RegisterReset();
    std::lock_guard lock(AdsSlot().mutex);
    if (AdsSlot().installed) return *AdsSlot().installed;
    return LocalAdvertising::Shared();
}

void AdvertisingService::Install(std::shared_ptr<AdvertisingService> service) {
    RegisterReset();
    std::lock_guard lock(AdsSlot().mutex);
    // Installing null empties the slot, which brings the local service back. The other two Install
    // methods work the same way.
    AdsSlot().installed = std::move(service);
}

UsageAnalytics& UsageAnalytics::Current() {
    RegisterReset();
    std::lock_guard lock(AnalyticsSlot().mutex);
    if (AnalyticsSlot().installed) return *AnalyticsSlot().installed;
    return LocalSink();
}

void UsageAnalytics::Install(std::shared_ptr<UsageAnalytics> service) {
    RegisterReset();
    std::lock_guard lock(AnalyticsSlot().mutex);
    AnalyticsSlot().installed = std::move(service);
}

AppServices& AppServices::Current() {
    RegisterReset();
    std::lock_guard lock(AppSlot().mutex);
    if (AppSlot().installed) return *AppSlot().installed;
    return LocalPlatform();
}

void AppServices::Install(std::shared_ptr<AppServices> platform) {
    RegisterReset();
    std::lock_guard lock(AppSlot().mutex);
    AppSlot().installed = std::move(platform);
}

std::string_view AppServices::StatusName(DependencyStatus status) {
    switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    // Reached only by a value outside the listed enumerators, which then reads as the general
    // failure. The cases have no default, so a compiler can warn when a new enumerator is not
    // handled.
    return "UnavailableOther";
}

// ---- the local analytics sink -------------------------------------------------------------

std::optional<std::filesystem::path> LocalAnalytics::FilePath() { return DataFolder::Join(kFileName); }

// Splits the time into whole seconds for the calendar fields and a remainder for the fraction:
// 1500 gives second 1 and remainder 500, so the stamp is "1970-01-01T00:00:01.500Z".
std::string LocalAnalytics::Line(std::string_view name, long long unixMilliseconds) {
    const std::time_t seconds = static_cast<std::time_t>(unixMilliseconds / 1000);
    std::tm utc{};
    // The _r form writes into the local struct, not into a buffer shared between threads.
    gmtime_r(&seconds, &utc);
    char stamp[96];
    // tm counts years from 1900 and months from 0, hence the two additions.
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(unixMilliseconds % 1000));
    const auto text = WriteJson([&](JsonWriter& w) {
        w.StartObject();
        w.Key("time");
        w.String(stamp);
        w.Key("event");
        WriteJsonString(w, name);
        return w.EndObject();
    });
    // Empty when WriteJson yields no text.
    return text.value_or("");
}

void LocalAnalytics::LogEvent(std::string_view name) {
    const auto now = std::chrono::system_clock::now();
    const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    const std::string line = Line(name, ms) + "\n";
    const auto path = FilePath();
    // The reason if FilePath gives nothing; later failures replace it with their own.
    std::string why = "there is no data folder";
    bool written = false;
    if (path && DataFolder::Ensure(&why)) {
        // Append mode keeps earlier events. The file is opened and closed for each event, so no
        // handle stays open between calls.
        if (std::FILE* file = std::fopen(path->c_str(), "ab")) {
            written = std::fwrite(line.data(), 1, line.size(), file) == line.size();
            // The call stands to the left of && so that it runs even after a short write. The same
            // order below makes sure the file is closed whatever happened before, and one failed
            // step is enough to make written false.
            written = (std::fflush(file) == 0) && written;
            written = (std::fclose(file) == 0) && written;
            if (!written) why = "the write failed";
        } else {
            why = "the file cannot be opened";
        }
    }
    // Only the report is limited to one; each later event still tries to write. A success does not
    // clear the flag, ResetForRun does.
    if (written || _reportedFailure) return;
    _reportedFailure = true;
    Log::Error("Analytics events cannot be written to " + (path ? path->string() : std::string("the data folder")) +
               ": " + why);
}

// ---- the local application-services platform ---------------------------------------------

void LocalAppServices::SetAvailable(bool available) { g_appServicesAvailable = available; }

bool LocalAppServices::available() { return g_appServicesAvailable; }

int LocalAppServices::instancesObtained() { return g_instancesObtained; }

void LocalAppServices::CheckAndFixDependenciesAsync(CheckDone done) {
    // Read before the thread starts, so a SetAvailable call made after this one does not change
    // the answer.
    const DependencyStatus status =
        g_appServicesAvailable ? DependencyStatus::Available : DependencyStatus::UnavailableOther;
    // The thread owns the callback and the status and does not capture this, so it needs nothing
    // from the caller once started. The callback runs on that thread, not on the caller's, and
    // nothing joins it or waits for it.
    std::thread([done = std::move(done), status] {
        if (done) done(status);
    }).detach();
}

// Creates nothing; it only adds to the count that instancesObtained reports.
void LocalAppServices::DefaultInstance() { ++g_instancesObtained; }

} // namespace engine
