#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/UsageAnalytics.h"

namespace engine {

// The usage-analytics sink of this build: every event one JSON line {"time": ..., "event": ...}
// appended to kFileName in the data folder and flushed at once. A failed write logs one error line
// for the run and is otherwise ignored.
class LocalAnalytics : public UsageAnalytics {
public:
    static constexpr std::string_view kFileName = "analytics-events.jsonl";

    void LogEvent(std::string_view name) override;
    // A new run reports a failing file again.
    void ResetForRun() { _reportedFailure = false; }

    // The file in the current data folder; nullopt when there is none.
    static std::optional<std::filesystem::path> FilePath();
    // The JSON line for one event at a time in milliseconds since 1970 (UTC), without the newline.
    static std::string Line(std::string_view name, long long unixMilliseconds);

private:
    bool _reportedFailure = false;
};

} // namespace engine
