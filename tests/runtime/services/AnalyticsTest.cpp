// The analytics client: events kept in memory and appended to analytics.jsonl as JSON lines.
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "platform/Analytics.h"
#include "runtime/core/Host.h"
#include "runtime/log/LogCapture.h"
#include "runtime/services/AnalyticsSink.h"
#include "runtime/services/JsonText.h"
#include "support/TempDir.h"

namespace {

// Sends analytics events through the static AnalyticsClient and checks what the current host's
// AnalyticsSink makes of them. The sink keeps each event in memory and, while a file is open,
// appends it there as one JSON object per line. The fixture's tests look at Sink().Events() for
// the memory side and read the file back with Lines for the other, in binary mode so that line
// endings are not translated. Event times follow the host's frames, so a test moves the clock by
// running one. The JsonText tests need no host and check escaping and number formatting directly.
std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class AnalyticsTest : public ::testing::Test {
protected:
    // The pointer is dereferenced unchecked, so the fixture relies on a headless host having an
    // AnalyticsSink.
    AnalyticsSink& Sink() { return *host.System<AnalyticsSink>(); }

    LogCapture log;
    Host host{HostOptions::Headless()};
    TempDir dir;
};

TEST_F(AnalyticsTest, EventsAreAppendedAsJsonLines) {
    const auto file = dir / "data" / std::string(AnalyticsSink::FileName);
    ASSERT_TRUE(Sink().OpenFile(file));
    AnalyticsClient::Initialize();
    AnalyticsClient::StartPlay();
    // This frame moves the clock by half a second: the two events before it carry time 0, and the
    // ones after it carry 0.5.
    host.Frame(0.5f);
    AnalyticsClient::ProgressionEvent(ProgressionStatus::Start, "Level_1");
    // An empty level that is passed explicitly is kept as "" in the list, while levels left out of
    // the call add nothing, as the single-entry lists of the other two events show.
    AnalyticsClient::ProgressionEvent(ProgressionStatus::Fail, "Level_7", "Killed", "");
    AnalyticsClient::ProgressionEvent(ProgressionStatus::Undefined, "Level_3");
    AnalyticsClient::DesignEvent("TutorialFinish");
    // The value is optional: given, it becomes a "value" key; left out, as for TutorialFinish, the
    // key is missing altogether.
    AnalyticsClient::DesignEvent("Shop:Show", 2.5f);
    const std::vector<std::string> expected = {
        R"({"time":0,"event":"initialize"})",
        R"({"time":0,"event":"start_play"})",
        R"({"time":0.5,"event":"progression","status":"start","levels":["Level_1"]})",
        R"({"time":0.5,"event":"progression","status":"fail","levels":["Level_7","Killed",""]})",
        R"({"time":0.5,"event":"progression","status":"undefined","levels":["Level_3"]})",
        R"({"time":0.5,"event":"design","id":"TutorialFinish"})",
        R"({"time":0.5,"event":"design","id":"Shop:Show","value":2.5})",
    };
    // The file is read while the sink still has it open, so events must reach it without waiting
    // for CloseFile.
    EXPECT_EQ(Lines(file), expected);
}

TEST_F(AnalyticsTest, AReopenedFileKeepsWhatWasWrittenBefore) {
    const auto file = dir / "analytics.jsonl";
    ASSERT_TRUE(Sink().OpenFile(file));
    AnalyticsClient::DesignEvent("First");
    Sink().CloseFile();
    // Opening the same path again has to append. Truncating would leave just the line for Second,
    // and the size check below would stop the test before lines[1] is read.
    ASSERT_TRUE(Sink().OpenFile(file));
    AnalyticsClient::DesignEvent("Second");
    const auto lines = Lines(file);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("First"), std::string::npos);
    EXPECT_NE(lines[1].find("Second"), std::string::npos);
}

TEST_F(AnalyticsTest, TheMemoryRecordHoldsWhatWasSent) {
    AnalyticsClient::Initialize();
    AnalyticsClient::ProgressionEvent(ProgressionStatus::Complete, "Level_12");
    AnalyticsClient::DesignEvent("TutorialStart");
    const auto& events = Sink().Events();
    // Initialize is recorded as an event itself, which is why three calls give three entries with
    // the progression at index 1.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind, AnalyticsEvent::Kind::Initialize);
    EXPECT_EQ(events[1].kind, AnalyticsEvent::Kind::Progression);
    EXPECT_EQ(events[1].status, ProgressionStatus::Complete);
    EXPECT_EQ(events[1].levels, (std::vector<std::string>{"Level_12"}));
    EXPECT_EQ(events[2].id, "TutorialStart");
    EXPECT_FALSE(events[2].value.has_value());
    EXPECT_FALSE(Sink().IsFileOpen()) << "no file unless the runtime opens one";
}

TEST_F(AnalyticsTest, InitialisingTwiceCountsOnce) {
    EXPECT_FALSE(AnalyticsClient::IsInitialized());
    AnalyticsClient::Initialize();
    // The second call adds no event, so the record holds one entry and the client stays
    // initialised.
    AnalyticsClient::Initialize();
    EXPECT_TRUE(AnalyticsClient::IsInitialized());
    EXPECT_EQ(Sink().Events().size(), 1u);
}

TEST_F(AnalyticsTest, EventsBeforeInitialisingAreKeptAllTheSame) {
    AnalyticsClient::DesignEvent("Early");
    // Sending an event does not need Initialize first, and it does not slip in an initialize event
    // either: the count is exactly one.
    ASSERT_EQ(Sink().Events().size(), 1u);
    EXPECT_EQ(Sink().Events()[0].id, "Early");
}

TEST_F(AnalyticsTest, AFileThatCannotBeOpenedIsReportedAndEventsStayInMemory) {
    const auto blocker = dir / "taken";
    // The temporary stream closes at the end of this statement, so a regular file is in place
    // before OpenFile runs. A path below a regular file cannot be created, which makes the failure
    // certain without relying on folder permissions.
    std::ofstream(blocker) << "a file where a folder should be";
    EXPECT_FALSE(Sink().OpenFile(blocker / "analytics.jsonl"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "analytics: cannot open"));
    // A failed OpenFile affects the file output alone; the sink goes on recording in memory.
    AnalyticsClient::DesignEvent("Kept");
    EXPECT_EQ(Sink().Events().size(), 1u);
}

// Pairs an input string with the complete JSON text expected for it, surrounding quotes included.
struct Escape {
    const char* text;
    const char* json;
};

TEST(JsonText, StringsAreEscapedForJson) {
    const Escape cases[] = {
        {"plain", R"("plain")"},
        {"say \"hi\"", R"("say \"hi\"")"},
        {"back\\slash", R"("back\\slash")"},
        {"line\nbreak\ttab\rret", R"("line\nbreak\ttab\rret")"},
        {"\b\f", R"("\b\f")"},
        {"\x01\x1f", R"("\u0001\u001f")"},
        {"Käse 🍔", "\"Käse 🍔\""},  // UTF-8 passes through
        {"", R"("")"},
    };
    for (const Escape& c : cases) {
        std::string out;
        JsonText::AppendQuoted(out, c.text);
        EXPECT_EQ(out, c.json) << c.text;
    }
    std::string withNul;
    // The length is given explicitly because a plain C string would end at the NUL and pass in
    // just "a".
    JsonText::AppendQuoted(withNul, std::string_view("a\0b", 3));
    EXPECT_EQ(withNul, R"("a\u0000b")");
}

TEST(JsonText, NumbersReadBackAsTheSameValue) {
    struct Case {
        float value;
        const char* json;
    };
    // Numbers are formatted as floats: widening 0.1f to double first would expose digits such as
    // 0.10000000149. Whole numbers lose their fraction, so -3.0f becomes -3.
    const Case cases[] = {{0.1f, "0.1"}, {2.5f, "2.5"}, {-3.0f, "-3"}, {1e-7f, "1e-07"}};
    for (const Case& c : cases) {
        std::string out;
        JsonText::AppendNumber(out, c.value);
        EXPECT_EQ(out, c.json);
    }
    for (const float bad :
         {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        std::string out;
        JsonText::AppendNumber(out, bad);
        EXPECT_EQ(out, "null") << "JSON has no NaN or infinity";
    }
}

TEST_F(AnalyticsTest, AnIdWithQuotesAndNewlinesStaysOneValidLine) {
    const auto file = dir / "analytics.jsonl";
    ASSERT_TRUE(Sink().OpenFile(file));
    AnalyticsClient::DesignEvent("Shop:\"Big\"\nSale");
    // The newline in the id is written as a backslash and an n, so getline finds one line. A raw
    // newline would cut the object in two and break reading the file line by line.
    const auto lines = Lines(file);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], R"({"time":0,"event":"design","id":"Shop:\"Big\"\nSale"})");
}

}  // namespace
