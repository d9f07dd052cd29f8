// The real vondrel binary on the display, driven as a person would.
#include "tests/desktop/DesktopHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

namespace desktop_tests {
namespace {

constexpr int StartTimeoutMs = 10000;

class ProgramTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!RequireDisplay())
            return;
        ASSERT_TRUE(Program.Start({VONDREL_BINARY}, LogPath()))
            << "cannot start " << VONDREL_BINARY;
        ASSERT_TRUE(WaitUntil([&] { return !FindWindows(Program.Pid(), "^Vondrel \\(").empty(); },
                              StartTimeoutMs))
            << "the main window did not appear";
        MainWindow = FindWindows(Program.Pid(), "^Vondrel \\(").front();
    }

    static std::string LogPath() {
        return "/tmp/vondrel-desktop-" + std::to_string(getpid()) + ".log";
    }

    std::string ExpectedTitle() {
        std::optional<Geometry> g = WindowGeometry(MainWindow);
        if (!g)
            return "?";
        return "Vondrel (" + std::to_string(g->Width + 1) + ", " + std::to_string(g->Height + 1) +
               ")";
    }

    std::vector<std::string> HierarchyWindows() { return FindWindows(Program.Pid(), "^Hierachy$"); }

    void RightClickMainView() {
        RunCommand("xdotool mousemove --window " + MainWindow + " 60 60 click 3");
    }

    ChildProcess Program;
    std::string MainWindow;
};

TEST_F(ProgramTest, TitleShowsTheClientSizePlusOneAndFollowsAResize) {
    if (HasFatalFailure() || IsSkipped())
        return;
    EXPECT_TRUE(WaitUntil([&] { return WindowTitle(MainWindow) == ExpectedTitle(); }, 3000))
        << WindowTitle(MainWindow) << " for " << ExpectedTitle();
    ASSERT_TRUE(RunCommand("xdotool windowsize " + MainWindow + " 400 250"));
    EXPECT_TRUE(WaitUntil([&] { return WindowTitle(MainWindow) == "Vondrel (401, 251)"; }, 3000))
        << WindowTitle(MainWindow);
}

TEST_F(ProgramTest, HierarchyWindowComesBackOnceAfterClosing) {
    if (HasFatalFailure() || IsSkipped())
        return;
    ASSERT_TRUE(WaitUntil([&] { return HierarchyWindows().size() == 1; }, 3000))
        << "the hierarchy window did not appear";
    ASSERT_TRUE(CloseByWindowManager(HierarchyWindows().front()));
    ASSERT_TRUE(WaitUntil([&] { return HierarchyWindows().empty(); }, 3000))
        << "closing did not close the hierarchy window";
    RightClickMainView();
    ASSERT_TRUE(WaitUntil([&] { return HierarchyWindows().size() == 1; }, 3000))
        << "a right click did not bring the hierarchy window back";
    RightClickMainView();
    usleep(500 * 1000);
    EXPECT_EQ(HierarchyWindows().size(), 1u);
}

TEST_F(ProgramTest, EmptySceneShowsABlackView) {
    if (HasFatalFailure() || IsSkipped())
        return;
    ASSERT_TRUE(RunCommand("xdotool windowsize " + MainWindow + " 300 300"));
    ASSERT_TRUE(WaitUntil([&] { return WindowTitle(MainWindow) == "Vondrel (301, 301)"; }, 3000));
    usleep(300 * 1000);
    std::optional<Picture> shot = CaptureWindow(MainWindow);
    ASSERT_TRUE(shot);
    EXPECT_TRUE(MatchesReference(*shot, "main-view-empty"));
}

TEST(ProgramWithoutDisplay, SaysSoInOneLineAndFails) {
    std::optional<std::string> out =
        RunCommand("env -u DISPLAY " VONDREL_BINARY " 2>&1; echo \"rc=$?\"");
    ASSERT_TRUE(out);
    EXPECT_EQ(*out, "vondrel: no display to show the windows on (DISPLAY is not set)\nrc=1\n");
}

} // namespace
} // namespace desktop_tests
