/*
 * Passes an event name to the platform's analytics and then to the optional sink, unless this is a
 * test device.
 */
#include "game/services/AnalyticsEvents.h"

#include "engine/core/ClassState.h"
#include "engine/platform/UsageAnalytics.h"
#include "game/services/CheckIdDevice.h"

namespace {
AnalyticsEvents::Sink& CurrentSink() {
    static AnalyticsEvents::Sink sink;
    return sink;
}
void ResetSink() { CurrentSink() = nullptr; }
} // namespace

void AnalyticsEvents::SendEvent(std::string_view eventName) {
    if (CheckIdDevice::IsTestDevice()) return;
    engine::UsageAnalytics::Current().LogEvent(eventName);
    if (const Sink& sink = CurrentSink()) sink(eventName);
}

void AnalyticsEvents::SetSink(Sink sink) {
    // A static initialiser runs once, so the reset is registered a single time however often a
    // sink is set.
    static const bool registered = (engine::ClassState::Register(&ResetSink), true);
    (void)registered;
    CurrentSink() = std::move(sink);
}
