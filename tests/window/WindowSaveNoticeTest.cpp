// A save that fails in the middle of play is told in the window's notice strip, once, over the
// running game, in a wide window and a tall one.
#include <gtest/gtest.h>

#include <string>

#include "WindowFixture.h"
#include "platform/Store.h"
#include "support/FaultyDisk.h"
#include "support/ParamNames.h"

namespace {

class WindowSaveNotice : public ShapedWindowTest {
protected:
    // The strip's dark pixels in the bottom rows, as a share of them.
    double StripShare(const char* keepAs) {
        const FrameCapture frame = window->Capture();
        Keep(frame, std::string(keepAs) + "-" + GetParam().label);
        constexpr int Rows = 12;
        const int dark = Count(frame, 0, frame.height - Rows, frame.width, frame.height,
                               [](FrameCapture::Pixel p) { return p.r < 60 && p.g < 60 && p.b < 90; });
        return dark / static_cast<double>(frame.width * Rows);
    }
};

TEST_P(WindowSaveNotice, AFailedSaveIsToldOnceInTheWindowsNotice) {
    FaultyDisk disk;
    store.Reopen();  // the store's files go through the faulty disk from here on
    StartGame(true);
    Open(GetParam().width, GetParam().height);
    Frames(30);
    EXPECT_EQ(window->Notice(), "");
    EXPECT_LT(StripShare("save-notice-before"), 0.2);

    disk.SetFull(true);
    Store::SetInt("CurrentLevelLogicalIndex", 2);
    Frames(2);
    EXPECT_EQ(
        window->Notice(),
        "Progress could not be saved (database or disk is full).\nIt is kept and saved at the next chance.");
    EXPECT_GT(StripShare("save-notice-shown"), 0.6);

    Frames(static_cast<int>(GameWindow::NoticeTime / FrameTime) + 2);
    Store::SetInt("CurrentLevelLogicalIndex", 3);
    Frames(2);
    EXPECT_EQ(window->Notice(), "") << "told once a run";

    disk.SetFull(false);
    store.Sqlite().Close();
}

INSTANTIATE_TEST_SUITE_P(, WindowSaveNotice,
                         ::testing::Values(WindowShape{"Wide", 1280, 720}, WindowShape{"Tall", 600, 1000}),
                         LabelName());

}  // namespace
