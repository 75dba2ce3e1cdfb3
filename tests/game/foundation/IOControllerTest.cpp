/*
 * Checks saved settings by writing through the static Save calls and reading back through the
 * matching Load calls, each test on its own temporary store with a log capture beside it. The
 * caller's default stands in when a key was not written or holds another kind of value, and a bool
 * shares its stored form with an int. Two tests act on the store itself, one reopening it to
 * imitate a new run and one closing it so that saving fails.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "game/foundation/IOController.h"
#include "runtime/log/LogCapture.h"
#include "support/TempStore.h"

namespace {

class IOControllerTest : public testing::Test {
protected:
    LogCapture _log;
    TempStore _store;
};

TEST_F(IOControllerTest, NeverWrittenKeysGiveTheCallersDefault) {
    for (const bool def : {true, false}) EXPECT_EQ(IOController::LoadBool("IsTutorialDone", def), def);
    // Odd defaults such as -1 and INT_MIN must come back too, so no int among them doubles as a
    // marker for a missing key.
    for (const int def : {0, 7, -1, INT_MIN})
        EXPECT_EQ(IOController::LoadInt("CurrentLevelLogicalIndex", def), def);
    EXPECT_EQ(IOController::LoadFloat("f", -0.5f), -0.5f);
    EXPECT_EQ(IOController::LoadString("s", "fallback"), "fallback");
}

TEST_F(IOControllerTest, BoolIsKeptAsOneOrZero) {
    IOController::SaveBool("IsTutorialDone", true);
    // Reading as an int shows the stored form. The default is the opposite of the expected value,
    // so a fallback cannot pass by accident.
    EXPECT_EQ(IOController::LoadInt("IsTutorialDone", 0), 1);
    IOController::SaveBool("IsTutorialDone", false);
    EXPECT_EQ(IOController::LoadInt("IsTutorialDone", 1), 0);
}

struct StoredInt {
    int stored;
    bool expected;
};

class IOControllerLoadBoolTest : public IOControllerTest, public testing::WithParamInterface<StoredInt> {};

// Only a stored 1 is true, whatever the default says.
TEST_P(IOControllerLoadBoolTest, OnlyOneReadsAsTrue) {
    IOController::SaveInt("IsTutorialDone", GetParam().stored);
    // With both defaults tried, a stored 2 has to give false even where a missing key would give
    // true.
    EXPECT_EQ(IOController::LoadBool("IsTutorialDone", true), GetParam().expected);
    EXPECT_EQ(IOController::LoadBool("IsTutorialDone", false), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Ints, IOControllerLoadBoolTest,
                         testing::Values(StoredInt{1, true}, StoredInt{0, false}, StoredInt{2, false},
                                         StoredInt{-1, false}, StoredInt{INT_MAX, false}));

TEST_F(IOControllerTest, KeyHoldingAnotherKindGivesTheDefault) {
    // A float 1.0 equals the int that means true, yet its kind differs, so the default decides.
    IOController::SaveFloat("IsTutorialDone", 1.0f);
    EXPECT_TRUE(IOController::LoadBool("IsTutorialDone", true));
    EXPECT_FALSE(IOController::LoadBool("IsTutorialDone", false));
    IOController::SaveString("CurHatIndex", "3");
    EXPECT_EQ(IOController::LoadInt("CurHatIndex", -4), -4);
    IOController::SaveInt("name", 3);
    EXPECT_EQ(IOController::LoadString("name", "none"), "none");
}

TEST_F(IOControllerTest, ValuesSurviveANewRun) {
    IOController::SaveBool("IsTutorialDone", true);
    IOController::SaveInt("CurrentLevelLogicalIndex", 12);
    IOController::SaveFloat("volume", 0.35f);
    IOController::SaveString("last", "Milo Crumb");
    _store.Reopen();
    EXPECT_TRUE(IOController::LoadBool("IsTutorialDone", false));
    EXPECT_EQ(IOController::LoadInt("CurrentLevelLogicalIndex", 0), 12);
    EXPECT_EQ(IOController::LoadFloat("volume", 0.0f), 0.35f);
    EXPECT_EQ(IOController::LoadString("last", ""), "Milo Crumb");
    EXPECT_TRUE(_log.Entries().empty());
}

TEST_F(IOControllerTest, SaveWithoutAWorkingStoreIsLoggedAndPlayGoesOn) {
    _store.Sqlite().Close();
    IOController::SaveInt("CurHatIndex", 4);
    IOController::SaveBool("IsTutorialDone", true);
    EXPECT_TRUE(_log.Contains(LogLevel::Error, "CurHatIndex"));
    EXPECT_TRUE(_log.Contains(LogLevel::Error, "IsTutorialDone"));
    // The failed save leaves nothing behind: the load gives the default 0, not 4.
    EXPECT_EQ(IOController::LoadInt("CurHatIndex", 0), 0);
}

}  // namespace
