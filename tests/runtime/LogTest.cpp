/*
 * Checks where log lines go: to stderr with a level prefix, or into a LogCapture while one is
 * alive. The tests write through the Log functions, then read back either gtest's stderr capture
 * or the entries the LogCapture holds. Captures share the log's one destination, so results depend
 * on object lifetime, and no capture is alive when stderr is read back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "runtime/log/LogCapture.h"

namespace {

TEST(LogTest, WithoutCaptureLinesGoToStderrWithTheirLevel) {
    testing::internal::CaptureStderr();
    Log::Error("the store is gone");
    Log::Warning("moved aside");
    Log::Info("loaded");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "error: the store is gone\nwarning: moved aside\ninfo: loaded\n");
}

TEST(LogTest, CaptureKeepsEntriesInOrderAndKeepsStderrQuiet) {
    // Stderr capture starts before the LogCapture, so a line that leaked past it would show up in
    // what is read back at the end.
    testing::internal::CaptureStderr();
    {
        LogCapture capture;
        Log::Warning("first");
        Log::Error("second");
        Log::Info("third");
        // ASSERT stops the test here, because the indexing below would read past the end if fewer
        // entries had arrived.
        ASSERT_EQ(capture.Entries().size(), 3u);
        EXPECT_EQ(capture.Entries()[0].level, LogLevel::Warning);
        EXPECT_EQ(capture.Entries()[0].message, "first");
        EXPECT_EQ(capture.Entries()[2].level, LogLevel::Info);
        EXPECT_EQ(capture.Errors(), std::vector<std::string>{"second"});
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(LogTest, ContainsMatchesLevelAndSubstring) {
    LogCapture capture;
    Log::Error("store: could not save 'CurHatIndex'");
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "CurHatIndex"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, ""));
    EXPECT_FALSE(capture.Contains(LogLevel::Warning, "CurHatIndex"));
    EXPECT_FALSE(capture.Contains(LogLevel::Error, "NextHatProgressPercent"));
}

TEST(LogTest, NestedCaptureHandsTheLogBackWhenItEnds) {
    LogCapture outer;
    {
        LogCapture inner;
        Log::Error("inner");
        EXPECT_EQ(inner.Errors(), std::vector<std::string>{"inner"});
    }
    // The line logged under inner must not have reached outer as well, so outer ends up holding
    // this one alone.
    Log::Error("outer");
    EXPECT_EQ(outer.Errors(), std::vector<std::string>{"outer"});
}

TEST(LogTest, CapturesEndingOutOfOrderNeverLeaveADeadSink) {
    auto first = std::make_unique<LogCapture>();
    auto second = std::make_unique<LogCapture>();
    first.reset();  // the older one ends while the newer one is still capturing
    Log::Error("to second");
    EXPECT_EQ(second->Errors(), std::vector<std::string>{"to second"});
    // A capture that simply put back the sink it found when it started would reinstate first here,
    // which is already destroyed.
    second.reset();
    testing::internal::CaptureStderr();
    Log::Error("to stderr");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "error: to stderr\n");
}

}  // namespace
