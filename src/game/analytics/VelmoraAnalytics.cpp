/*
 * Turns level, shop and free-form game events into calls on AnalyticsClient. Level events pass
 * through TrackProgress and shop events through TrackEvent, and both check for a ready instance
 * before they send. That check reads the shared _instance and its flag, which OnCreate sets once
 * the client is started, so the component should be created before the first event.
 */
#include "game/analytics/VelmoraAnalytics.h"

#include "platform/Analytics.h"
#include "platform/Log.h"
#include "platform/Registry.h"

namespace Velmora::Tracking {

namespace {
// A value outside the three cases becomes Undefined, and TrackProgress still sends it.
ProgressionStatus ToStatus(VelmoraAnalytics::ProgressEvent progressEvent) {
    switch (progressEvent) {
        case VelmoraAnalytics::ProgressEvent::Start:
            return ProgressionStatus::Start;
        case VelmoraAnalytics::ProgressEvent::Complete:
            return ProgressionStatus::Complete;
        case VelmoraAnalytics::ProgressEvent::Fail:
            return ProgressionStatus::Fail;
        default:
            return ProgressionStatus::Undefined;
    }
}
}  // namespace

void VelmoraAnalytics::Describe(TypeBuilder<VelmoraAnalytics>& type) {
    type.TakesNoSteps();
}

// The flag and _instance are set after the client calls, so IsInitialized turns true only once
// both have returned. A component created later takes over _instance.
void VelmoraAnalytics::OnCreate() {
    AnalyticsClient::Initialize();
    AnalyticsClient::StartPlay();
    _intitialized = true;
    _instance = this;
}

// False before OnCreate has run, and also whenever _instance gives back null.
bool VelmoraAnalytics::IsInitialized() {
    const VelmoraAnalytics* instance = _instance.Get();
    return instance && instance->_intitialized;
}

// Tracking without a wrapper is a fault of the scene data, but the event still goes out.
void VelmoraAnalytics::CheckInitialized() {
    if (!IsInitialized()) Log::Error(_notInitializedError);
}

void VelmoraAnalytics::TrackProgress(ProgressEvent progressEvent, int level, std::string_view param1,
                                     std::string_view param2) {
    CheckInitialized();
    const ProgressionStatus status = ToStatus(progressEvent);
    const std::string name = "Level_" + std::to_string(level);
    // param2 goes out only along with a param1: for level 3 with an empty param1, just the status
    // and "Level_3" are sent.
    if (param1.empty())
        AnalyticsClient::ProgressionEvent(status, name);
    else
        AnalyticsClient::ProgressionEvent(status, name, param1, param2);
}

void VelmoraAnalytics::TrackLevelStart(int level, std::string_view param1, std::string_view param2) {
    TrackProgress(ProgressEvent::Start, level, param1, param2);
}

void VelmoraAnalytics::TrackLevelComplete(int level, std::string_view param1, std::string_view param2) {
    TrackProgress(ProgressEvent::Complete, level, param1, param2);
}

void VelmoraAnalytics::TrackLevelFail(int level, std::string_view param1, std::string_view param2) {
    TrackProgress(ProgressEvent::Fail, level, param1, param2);
}

// Joins the name and parameters with colons, in order: "Shop" with {"Show"} gives "Shop:Show". No
// parameters leave the bare name, while an empty one still adds its colon.
std::string VelmoraAnalytics::DesignId(std::string_view eventName,
                                       std::initializer_list<std::string_view> parameters) {
    std::string id(eventName);
    for (std::string_view parameter : parameters) {
        id += ':';
        id += parameter;
    }
    return id;
}

void VelmoraAnalytics::TrackEvent(std::string_view eventName,
                                  std::initializer_list<std::string_view> parameters) {
    CheckInitialized();
    AnalyticsClient::DesignEvent(DesignId(eventName, parameters));
}

void VelmoraAnalytics::TrackEvent(std::string_view eventName, float eventValue,
                                  std::initializer_list<std::string_view> parameters) {
    CheckInitialized();
    AnalyticsClient::DesignEvent(DesignId(eventName, parameters), eventValue);
}

// The braced list cannot become a float, so this picks the TrackEvent that sends no value.
void VelmoraAnalytics::TrackShowShop() {
    TrackEvent("Shop", {"Show"});
}

void VelmoraAnalytics::TrackOpenShop() {
    TrackEvent("Shop", {"Open"});
}

void VelmoraAnalytics::TrackCloseShop() {
    TrackEvent("Shop", {"Close"});
}

REGISTER_COMPONENT(VelmoraAnalytics);

}  // namespace Velmora::Tracking
