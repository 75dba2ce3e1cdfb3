/*
 * Turns the static analytics calls into timed events and hands them to the current host's
 * AnalyticsSink. Each call looks the sink up again, so nothing is cached between hosts, and
 * without a host or sink the call does nothing. The initialized flag lives in the sink too.
 */
#include <string>

#include "platform/Analytics.h"
#include "runtime/core/Host.h"
#include "runtime/services/AnalyticsSink.h"

namespace {
AnalyticsSink* Sink() {
    return Host::HasCurrent() ? Host::Current().System<AnalyticsSink>() : nullptr;
}

// Reads the current host's clock without checking that a host exists, so callers test Sink()
// first: it is null when there is no host.
AnalyticsEvent Make(AnalyticsEvent::Kind kind) {
    AnalyticsEvent event;
    event.kind = kind;
    event.time = Host::Current().Now();
    return event;
}

// Events sent before Initialize are kept all the same: the service has nothing to lose by it.
void Send(AnalyticsEvent event) {
    if (AnalyticsSink* sink = Sink()) sink->Send(std::move(event));
}
}  // namespace

void AnalyticsClient::Initialize() {
    AnalyticsSink* sink = Sink();
    // A repeated call stops here, so a sink gets one Initialize event from this method.
    if (!sink || sink->Initialized()) return;
    sink->SetInitialized();
    Send(Make(AnalyticsEvent::Kind::Initialize));
}

bool AnalyticsClient::IsInitialized() {
    const AnalyticsSink* sink = Sink();
    return sink && sink->Initialized();
}

void AnalyticsClient::StartPlay() {
    if (Sink()) Send(Make(AnalyticsEvent::Kind::StartPlay));
}

void AnalyticsClient::ProgressionEvent(ProgressionStatus status, std::string_view level1) {
    if (!Sink()) return;
    AnalyticsEvent event = Make(AnalyticsEvent::Kind::Progression);
    event.status = status;
    event.levels = {std::string(level1)};
    Send(std::move(event));
}

void AnalyticsClient::ProgressionEvent(ProgressionStatus status, std::string_view level1,
                                       std::string_view level2, std::string_view level3) {
    if (!Sink()) return;
    AnalyticsEvent event = Make(AnalyticsEvent::Kind::Progression);
    event.status = status;
    // Empty names are kept as well, so a level's position in the array tells which argument it
    // was.
    event.levels = {std::string(level1), std::string(level2), std::string(level3)};
    Send(std::move(event));
}

void AnalyticsClient::DesignEvent(std::string_view id) {
    if (!Sink()) return;
    AnalyticsEvent event = Make(AnalyticsEvent::Kind::Design);
    event.id = id;
    Send(std::move(event));
}

void AnalyticsClient::DesignEvent(std::string_view id, float value) {
    if (!Sink()) return;
    AnalyticsEvent event = Make(AnalyticsEvent::Kind::Design);
    event.id = id;
    // Makes the optional non-empty, so even a value of 0 is written; the overload without a value
    // leaves it out.
    event.value = value;
    Send(std::move(event));
}
