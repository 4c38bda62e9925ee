#pragma once
#include <functional>
#include <string_view>

// Sends the game's usage events to the analytics service, never from a test device. No service is
// linked into this build yet: events go to the sink when one is set (a test, later the service) and
// nowhere otherwise. The result of a send is never looked at.
class AnalyticsEvents {
public:
    using Sink = std::function<void(std::string_view eventName)>;

    static void SendEvent(std::string_view eventName);
    static void SetSink(Sink sink);
};
