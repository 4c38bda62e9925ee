#pragma once
#include <functional>
#include <string_view>

// Sends the game's usage events to the analytics service, never from a test device. The result of a
// send is never looked at. A sink, when set, sees every event that is sent as well.
class AnalyticsEvents {
public:
    using Sink = std::function<void(std::string_view eventName)>;

    static void SendEvent(std::string_view eventName);
    static void SetSink(Sink sink);
};
