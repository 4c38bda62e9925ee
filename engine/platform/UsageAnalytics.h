#pragma once
#include <memory>
#include <string_view>

namespace engine {

// A usage-analytics service: named events and nothing else. A send never reports back.
class UsageAnalytics {
public:
    virtual ~UsageAnalytics() = default;
    virtual void LogEvent(std::string_view name) = 0;

    // The service in use: the installed one, else the local sink in the data folder.
    static UsageAnalytics& Current();
    // Null goes back to the local sink.
    static void Install(std::shared_ptr<UsageAnalytics> service);
};

} // namespace engine
