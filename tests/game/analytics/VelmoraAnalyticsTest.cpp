// The analytics wrapper: what the game's calls send to the analytics client, and tracking with
// no live wrapper.
#include <gtest/gtest.h>

#include "game/analytics/VelmoraAnalytics.h"
#include "platform/World.h"
#include "runtime/core/Host.h"
#include "runtime/log/LogCapture.h"
#include "runtime/services/AnalyticsSink.h"

namespace {

using Velmora::Tracking::VelmoraAnalytics;
using PE = VelmoraAnalytics::ProgressEvent;

// Calls the wrapper's static tracking functions and compares what reached the host's
// AnalyticsSink, rendered as one short text line per event, so a whole sequence is checked at
// once, order included. Creating a wrapper sends two events of its own; tests that care only about
// later ones make the wrapper first and then clear the sink. The log capture beside the host shows
// whether a call was reported as made without a live wrapper.
class Analytics : public ::testing::Test {
protected:
    // "progression fail Level_7|Killed|", "design A:b:c=2.5", "initialize", "start_play".
    std::vector<std::string> Sent() {
        std::vector<std::string> lines;
        for (const AnalyticsEvent& e : host.System<AnalyticsSink>()->Events()) {
            switch (e.kind) {
                case AnalyticsEvent::Kind::Initialize:
                    lines.push_back("initialize");
                    break;
                case AnalyticsEvent::Kind::StartPlay:
                    lines.push_back("start_play");
                    break;
                case AnalyticsEvent::Kind::Progression: {
                    // The status is written as its number, so a failed level 7 starts with
                    // "progression 3 Level_7".
                    std::string line = "progression " + std::to_string(static_cast<int>(e.status)) + " ";
                    // The bar goes before every entry but the first, so an empty last entry still
                    // shows: Level_7, Killed and "" give "Level_7|Killed|". That keeps an empty
                    // parameter that was sent apart from one that was left out.
                    for (size_t i = 0; i < e.levels.size(); ++i) line += (i ? "|" : "") + e.levels[i];
                    lines.push_back(line);
                    break;
                }
                case AnalyticsEvent::Kind::Design: {
                    std::string line = "design " + e.id;
                    // std::to_string writes six decimals, so 2.5 becomes "2.500000" and is cut to
                    // "2.5". The cut suits values with one digit before the point. An event
                    // without a value gets no "=" at all.
                    if (e.value) line += "=" + std::to_string(*e.value).substr(0, 3);
                    lines.push_back(line);
                    break;
                }
            }
        }
        return lines;
    }
    // Adding the component is enough to start the client: the first test sees both start events
    // without running a frame.
    VelmoraAnalytics* MakeWrapper() {
        return SceneObject::Create("Analytics")->AddComponent<VelmoraAnalytics>();
    }

    // Declared before the host, so it is built first and destroyed last, and is still there while
    // the host shuts down.
    LogCapture log;
    Host host{HostOptions::Headless()};
};

TEST_F(Analytics, TheWrapperInitialisesTheClientOnceAtItsCreation) {
    EXPECT_FALSE(VelmoraAnalytics::IsInitialized()) << "asked with no wrapper alive";
    VelmoraAnalytics* wrapper = MakeWrapper();
    EXPECT_TRUE(VelmoraAnalytics::IsInitialized());
    EXPECT_EQ(VelmoraAnalytics::Instance(), wrapper);
    // Comparing the full list also proves that neither event was sent twice.
    EXPECT_EQ(Sent(), (std::vector<std::string>{"initialize", "start_play"}));
}

// Status codes: 0 undefined, 1 start, 2 complete, 3 fail.
TEST_F(Analytics, ProgressEventsNameTheLevelAndTakeParametersOnlyWhenGiven) {
    MakeWrapper();
    // Drops the initialize and start_play events that creating the wrapper has just sent.
    host.System<AnalyticsSink>()->Clear();
    VelmoraAnalytics::TrackProgress(PE::Start, 1, "", "");
    // A first parameter that is not empty sends both, the empty second one included.
    VelmoraAnalytics::TrackProgress(PE::Fail, 7, "Killed", "");
    VelmoraAnalytics::TrackProgress(PE::Unknown, 3, "", "");
    VelmoraAnalytics::TrackProgress(PE::Complete, 12, "a", "b");
    // 9 is no value of the enum and goes out as status 0, undefined. The first parameter is empty,
    // so "x" is dropped and only Level_4 is sent.
    VelmoraAnalytics::TrackProgress(static_cast<PE>(9), 4, "", "x");
    // The three shorthands must give the same lines as TrackProgress with the matching event.
    VelmoraAnalytics::TrackLevelStart(2, "", "");
    VelmoraAnalytics::TrackLevelComplete(2, "", "");
    VelmoraAnalytics::TrackLevelFail(2, "Ranking", "");
    EXPECT_EQ(Sent(), (std::vector<std::string>{
                          "progression 1 Level_1",
                          "progression 3 Level_7|Killed|",
                          "progression 0 Level_3",
                          "progression 2 Level_12|a|b",
                          "progression 0 Level_4",
                          "progression 1 Level_2",
                          "progression 2 Level_2",
                          "progression 3 Level_2|Ranking|",
                      }));
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(Analytics, DesignEventsJoinTheirParametersWithColons) {
    MakeWrapper();
    host.System<AnalyticsSink>()->Clear();
    // With no parameters the id is the bare name, with no colon after it.
    VelmoraAnalytics::TrackEvent("TutorialFinish", {});
    VelmoraAnalytics::TrackEvent("A", {"b", "c"});
    // The number travels in the event's value and not in its id, which stays "Score:Level".
    VelmoraAnalytics::TrackEvent("Score", 2.5f, {"Level"});
    VelmoraAnalytics::TrackShowShop();
    VelmoraAnalytics::TrackOpenShop();
    VelmoraAnalytics::TrackCloseShop();
    EXPECT_EQ(Sent(),
              (std::vector<std::string>{"design TutorialFinish", "design A:b:c", "design Score:Level=2.5",
                                        "design Shop:Show", "design Shop:Open", "design Shop:Close"}));
}

// Tracking with no wrapper, or after it has gone, is reported and the event still goes out.
TEST_F(Analytics, TrackingWithoutALiveWrapperIsReportedAndStillSent) {
    VelmoraAnalytics::TrackEvent("Early", {});
    SceneObject* holder = &MakeWrapper()->GetSceneObject();
    VelmoraAnalytics::TrackEvent("Meanwhile", {});
    // Takes the wrapper away together with its object at once, so the checks below need no frame
    // in between.
    DestroyImmediate(holder);
    EXPECT_EQ(VelmoraAnalytics::Instance(), nullptr) << "the reference is checked";
    EXPECT_FALSE(VelmoraAnalytics::IsInitialized());
    VelmoraAnalytics::TrackProgress(PE::Start, 5, "", "");
    // Two reports for three tracked events: "Early" came before the wrapper and the progress event
    // after it, while "Meanwhile" had a live one.
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"Velmora Analytics not Initialized.",
                                                      "Velmora Analytics not Initialized."}));
    // The sink is not cleared in this test, so the early event stands ahead of the wrapper's own
    // two.
    EXPECT_EQ(Sent(), (std::vector<std::string>{"design Early", "initialize", "start_play",
                                                "design Meanwhile", "progression 1 Level_5"}));
}

}  // namespace
