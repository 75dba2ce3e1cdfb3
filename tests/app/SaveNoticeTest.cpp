// A save that fails mid-run is told once: at the first failure, and not again however often it
// fails after that (the log has every one).
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/SaveNotice.h"
#include "runtime/log/LogCapture.h"
#include "runtime/store/SqliteStore.h"
#include "support/FaultyDisk.h"
#include "support/TempDir.h"

namespace {

TEST(SaveNotice, TellsOfTheFirstFailedSaveOnce) {
    const TempDir dir;
    LogCapture log;
    FaultyDisk disk;
    SqliteStore store;
    ASSERT_TRUE(store.Open(dir.Path()));
    SaveNotice notice;
    EXPECT_EQ(notice.Take(&store), std::nullopt);
    ASSERT_TRUE(store.SetInt("CurHatIndex", 1));
    EXPECT_EQ(notice.Take(&store), std::nullopt) << "saves that work say nothing";

    disk.SetFull(true);
    store.SetInt("CurHatIndex", 2);
    EXPECT_EQ(
        notice.Take(&store),
        "Progress could not be saved (database or disk is full).\nIt is kept and saved at the next chance.");
    store.SetInt("CurHatIndex", 3);
    EXPECT_EQ(notice.Take(&store), std::nullopt) << "once a run";
    EXPECT_EQ(notice.Take(nullptr), std::nullopt);
    disk.SetFull(false);
}

}  // namespace
