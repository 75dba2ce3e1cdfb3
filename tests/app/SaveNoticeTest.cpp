// A save that fails mid-run is told on screen once: from the first failure for a few seconds of
// play, and not again however often it fails after that (the log has every one).
#include <gtest/gtest.h>

#include <string>

#include "app/SaveNotice.h"
#include "runtime/LogCapture.h"
#include "runtime/SqliteStore.h"
#include "support/FaultyDisk.h"
#include "support/TempDir.h"

namespace {

TEST(SaveNotice, TellsOfTheFirstFailedSaveOnceForAFewSeconds) {
    const TempDir dir;
    LogCapture log;
    FaultyDisk disk;
    SqliteStore store;
    ASSERT_TRUE(store.Open(dir.Path()));
    SaveNotice notice;
    EXPECT_EQ(notice.Text(&store, 1.0), "");
    ASSERT_TRUE(store.SetInt("CurHatIndex", 1));
    EXPECT_EQ(notice.Text(&store, 2.0), "") << "saves that work say nothing";

    disk.SetFull(true);
    store.SetInt("CurHatIndex", 2);
    const std::string shown(notice.Text(&store, 10.0));
    EXPECT_EQ(shown, "Progress could not be saved (database or disk is full). It is kept and saved at the next chance.");
    EXPECT_EQ(notice.Text(&store, 10.0 + SaveNotice::ShownFor - 0.1), shown);
    EXPECT_EQ(notice.Text(&store, 10.0 + SaveNotice::ShownFor), "");
    store.SetInt("CurHatIndex", 3);
    EXPECT_EQ(notice.Text(&store, 30.0), "") << "once a run";
    EXPECT_EQ(notice.Text(nullptr, 31.0), "");
    disk.SetFull(false);
}

}  // namespace
