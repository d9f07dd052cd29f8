// The real vondrel binary under a window manager: the view follows what the
// window manager does to its window (maximise, restore, tiling, fullscreen),
// pages open beside the editor, and the About box stays on top.
#include "tests/desktop/DesktopHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <unistd.h>

namespace desktop_tests {
namespace {

constexpr int StartTimeoutMs = 10000;
constexpr int ChangeTimeoutMs = 5000;
// The program once set its own size back about 100 ms after the window
// manager's; a change must still hold this long after it showed.
constexpr int SettleMs = 600;

// Dialog units to pixels at UI scale 1 (base units 6 x 13 pixels).
int DuX(int units) {
    return units * 6 / 4;
}
int DuY(int units) {
    return units * 13 / 8;
}

std::string Title(const Geometry& client) {
    return "Vondrel (" + std::to_string(client.Width + 1) + ", " +
           std::to_string(client.Height + 1) + ")";
}

std::string Describe(const std::optional<Geometry>& g) {
    if (!g)
        return "(none)";
    return std::to_string(g->Width) + "x" + std::to_string(g->Height) + " at " +
           std::to_string(g->X) + "," + std::to_string(g->Y);
}

// Where the lit surface lies in a picture of the view, as fractions of the
// picture's width and height.
struct LitBox {
    double Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool Found = false;
};

LitBox FindLitBox(const Picture& p) {
    int left = p.Width, top = p.Height, right = -1, bottom = -1;
    for (int y = 0; y < p.Height; ++y) {
        for (int x = 0; x < p.Width; ++x) {
            if (p.Rgb[(static_cast<std::size_t>(y) * p.Width + x) * 3] > 100) {
                left = std::min(left, x);
                right = std::max(right, x + 1);
                top = std::min(top, y);
                bottom = std::max(bottom, y + 1);
            }
        }
    }
    if (right < 0)
        return LitBox{};
    return LitBox{double(left) / p.Width, double(top) / p.Height, double(right) / p.Width,
                  double(bottom) / p.Height, true};
}

class MainViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!RequireDisplay())
            return;
        ASSERT_TRUE(WindowManagerRuns())
            << "these tests need a window manager on the display (the test command starts "
               "openbox)";
        ASSERT_TRUE(Program.Start({VONDREL_BINARY}, LogPath(), {"VONDREL_UI_SCALE=1"}))
            << "cannot start " << VONDREL_BINARY;
        ASSERT_TRUE(WaitUntil([&] { return !Windows("^Vondrel \\(").empty(); }, StartTimeoutMs))
            << "the main window did not appear";
        MainWindow = Windows("^Vondrel \\(").front();
        ASSERT_TRUE(WaitUntil([&] { return !Windows("^Hierachy$").empty(); }, StartTimeoutMs))
            << "the editor did not appear";
        Editor = Windows("^Hierachy$").front();
        // New, with nothing selected, makes a surface, lit white in the view.
        ClickIn(Editor, DuX(105 + 35 / 2), DuY(45 + 15 / 2));
        ASSERT_TRUE(WaitUntil([&] { return FindLitBox(View()).Found; }, ChangeTimeoutMs))
            << "no surface in the view";
        std::optional<Geometry> start = WindowGeometry(MainWindow);
        ASSERT_TRUE(start);
        Start = *start;
        ASSERT_TRUE(WaitUntil([&] { return WindowTitle(MainWindow) == Title(Start); }, 3000))
            << WindowTitle(MainWindow) << " for " << Describe(start);
        StartBox = FindLitBox(View());
    }

    static std::string LogPath() {
        return "/tmp/vondrel-desktop-view-" + std::to_string(getpid()) + ".log";
    }
    std::vector<std::string> Windows(const std::string& title) {
        return FindWindows(Program.Pid(), title);
    }
    static void ClickIn(const std::string& window, int x, int y, int button = 1) {
        RunCommand("xdotool mousemove --window " + window + " " + std::to_string(x) + " " +
                   std::to_string(y) + " click " + std::to_string(button));
        usleep(200 * 1000);
    }
    void PressInView(const std::string& key) {
        ASSERT_TRUE(RunCommand("xdotool windowactivate --sync " + MainWindow + " key " + key))
            << "cannot press " << key;
    }
    Picture View() { return CaptureWindow(MainWindow).value_or(Picture{}); }

    // Waits until the view's client area is where the predicate wants it,
    // then makes sure it stays there and that the title and the picture
    // follow it. The picture, for a reference.
    Picture ExpectViewSettles(const std::function<bool(const Geometry&)>& wanted,
                              const std::string& what) {
        std::optional<Geometry> now;
        const bool reached = WaitUntil(
            [&] {
                now = WindowGeometry(MainWindow);
                return now && wanted(*now);
            },
            ChangeTimeoutMs);
        EXPECT_TRUE(reached) << what << ": the view is " << Describe(now);
        if (!reached)
            return Picture{};
        usleep(SettleMs * 1000);
        std::optional<Geometry> later = WindowGeometry(MainWindow);
        EXPECT_TRUE(later && *later == *now)
            << what << ": the view went from " << Describe(now) << " to " << Describe(later);
        EXPECT_TRUE(WaitUntil([&] { return WindowTitle(MainWindow) == Title(*now); }, 3000))
            << what << ": the title is " << WindowTitle(MainWindow) << " for " << Describe(now);
        Picture shot = View();
        ExpectDrawnInWhole(shot, *now, what);
        return shot;
    }

    // The scene fills the whole client area: the surface takes the same
    // share of the picture as it did in the window as it opened.
    void ExpectDrawnInWhole(const Picture& shot, const Geometry& client, const std::string& what) {
        EXPECT_EQ(shot.Width, client.Width) << what;
        EXPECT_EQ(shot.Height, client.Height) << what;
        const LitBox box = FindLitBox(shot);
        ASSERT_TRUE(box.Found) << what << ": no surface drawn";
        constexpr double Share = 0.02;
        EXPECT_NEAR(box.Left, StartBox.Left, Share) << what << ": left edge of the surface";
        EXPECT_NEAR(box.Right, StartBox.Right, Share) << what << ": right edge of the surface";
        EXPECT_NEAR(box.Top, StartBox.Top, Share) << what << ": top edge of the surface";
        EXPECT_NEAR(box.Bottom, StartBox.Bottom, Share) << what << ": bottom edge of the surface";
    }

    bool IsStart(const Geometry& g) const { return g == Start; }

    ChildProcess Program;
    std::string MainWindow;
    std::string Editor;
    Geometry Start;
    LitBox StartBox;
};

TEST_F(MainViewTest, MaximisingFillsTheScreenAndRestoringGivesTheWindowBack) {
    if (HasFatalFailure() || IsSkipped())
        return;
    const Geometry screen = ScreenGeometry();
    ASSERT_TRUE(RunCommand("wmctrl -i -r " + MainWindow + " -b add,maximized_vert,maximized_horz"));
    Picture maximised = ExpectViewSettles(
        [&](const Geometry&) { return FrameGeometry(MainWindow) == screen; }, "maximised");
    EXPECT_TRUE(MatchesReference(maximised, "main-view-maximised"));

    ASSERT_TRUE(
        RunCommand("wmctrl -i -r " + MainWindow + " -b remove,maximized_vert,maximized_horz"));
    Picture restored = ExpectViewSettles([&](const Geometry& g) { return IsStart(g); }, "restored");
    EXPECT_TRUE(MatchesReference(restored, "main-view-surface"));
}

TEST_F(MainViewTest, TilingToTheLeftHalfDrawsTheSceneInThatHalf) {
    if (HasFatalFailure() || IsSkipped())
        return;
    const Geometry screen = ScreenGeometry();
    std::optional<Geometry> frame = FrameGeometry(MainWindow);
    ASSERT_TRUE(frame);
    // A tiling key's move: the frame covers the left half of the screen.
    const Geometry half{0, 0, screen.Width / 2, screen.Height};
    const int clientWidth = half.Width - (frame->Width - Start.Width);
    const int clientHeight = half.Height - (frame->Height - Start.Height);
    ASSERT_TRUE(RunCommand("wmctrl -i -r " + MainWindow + " -e 0,0,0," +
                           std::to_string(clientWidth) + "," + std::to_string(clientHeight)));
    // The window manager sizes its frame before the window inside it: wait
    // for both.
    Picture tiled = ExpectViewSettles(
        [&](const Geometry& client) {
            return client.Width == clientWidth && client.Height == clientHeight &&
                   FrameGeometry(MainWindow) == half;
        },
        "tiled");
    EXPECT_TRUE(MatchesReference(tiled, "main-view-tiled-left"));
}

TEST_F(MainViewTest, F11FillsTheMonitorAndF11OrEscapeGiveTheWindowBack) {
    if (HasFatalFailure() || IsSkipped())
        return;
    const Geometry screen = ScreenGeometry();
    auto fullscreen = [&] {
        std::vector<std::string> states = WindowStates(MainWindow);
        return std::find(states.begin(), states.end(), "_NET_WM_STATE_FULLSCREEN") != states.end();
    };
    PressInView("F11");
    Picture full = ExpectViewSettles([&](const Geometry& g) { return g == screen; }, "F11");
    EXPECT_TRUE(fullscreen()) << "the window manager was not told";
    EXPECT_TRUE(FrameGeometry(MainWindow) == screen) << "the view has a frame";
    EXPECT_TRUE(MatchesReference(full, "main-view-fullscreen"));

    PressInView("Escape");
    ExpectViewSettles([&](const Geometry& g) { return IsStart(g); }, "Escape");
    EXPECT_FALSE(fullscreen());

    PressInView("F11");
    ExpectViewSettles([&](const Geometry& g) { return g == screen; }, "F11 again");
    PressInView("F11");
    ExpectViewSettles([&](const Geometry& g) { return IsStart(g); }, "F11 the third time");
    EXPECT_FALSE(fullscreen());

    // Escape in a window that is not fullscreen leaves it as it is.
    PressInView("Escape");
    ExpectViewSettles([&](const Geometry& g) { return IsStart(g); }, "Escape in a window");
}

TEST_F(MainViewTest, APageOpensAtTheEditorsTopRightCornerEveryTime) {
    if (HasFatalFailure() || IsSkipped())
        return;
    // The surface's tree row is the fourth, after the three fixed items.
    const int rowHeight = 16;
    auto openPage = [&](const std::string& editor) {
        ClickIn(editor, DuX(5) + 60, DuY(45) + 2 + 3 * rowHeight + rowHeight / 2);
    };
    // The picture of the first page and the editor, for a reference; the
    // re-created editor's page opens behind the editor's activation, drawn
    // inactive, so its picture differs in the captions.
    auto expectBeside = [&](const std::string& editor, const std::string& when,
                            const std::string& reference) {
        std::vector<std::string> pages;
        ASSERT_TRUE(
            WaitUntil([&] { return !(pages = Windows("^Surface Properties$")).empty(); }, 3000))
            << when << ": no page";
        std::optional<Geometry> editorFrame, pageFrame;
        // The window manager may still be putting its frame on.
        const bool beside = WaitUntil(
            [&] {
                editorFrame = FrameGeometry(editor);
                pageFrame = FrameGeometry(pages.front());
                return editorFrame && pageFrame && pageFrame->Y == editorFrame->Y;
            },
            2000);
        EXPECT_TRUE(beside) << when << ": the page's frame is at " << Describe(pageFrame)
                            << ", the editor's at " << Describe(editorFrame);
        if (!beside)
            return;
        usleep(SettleMs * 1000);
        EXPECT_EQ(FrameGeometry(pages.front()), pageFrame) << when << ": the page moved";
        // The window system's frames are a little wider than openbox's, so
        // the page's frame starts up to that much right of the editor's.
        const int editorRight = editorFrame->X + editorFrame->Width;
        EXPECT_GE(pageFrame->X, editorRight) << when;
        EXPECT_LE(pageFrame->X, editorRight + 4) << when;
        const int right = pageFrame->X + pageFrame->Width;
        const int bottom =
            std::max(editorFrame->Y + editorFrame->Height, pageFrame->Y + pageFrame->Height);
        std::optional<Picture> shot = CaptureScreenArea(Geometry{
            editorFrame->X, editorFrame->Y, right - editorFrame->X, bottom - editorFrame->Y});
        ASSERT_TRUE(shot);
        if (!reference.empty()) {
            EXPECT_TRUE(MatchesReference(*shot, reference)) << when;
        }
    };
    openPage(Editor);
    expectBeside(Editor, "first page", "editor-with-surface-page");

    // Closed and opened again by a right click in the view, the editor
    // opens the selected surface's page once more.
    ASSERT_TRUE(CloseByWindowManager(Editor));
    ASSERT_TRUE(WaitUntil([&] { return Windows("^Hierachy$").empty(); }, 3000));
    ClickIn(MainWindow, 20, 20, 3);
    ASSERT_TRUE(WaitUntil([&] { return Windows("^Hierachy$").size() == 1; }, 3000))
        << "a right click did not bring the editor back";
    expectBeside(Windows("^Hierachy$").front(), "re-created editor", "");
}

TEST_F(MainViewTest, TheAboutBoxStaysAboveTheProgramsOtherWindowsUntilClosed) {
    if (HasFatalFailure() || IsSkipped())
        return;
    // The bitmap button at the editor's top right.
    ClickIn(Editor, DuX(120 + 20 / 2), DuY(5 + 19 / 2));
    std::vector<std::string> about;
    ASSERT_TRUE(WaitUntil([&] { return !(about = Windows("^About Vondrel$")).empty(); }, 3000))
        << "no About box";
    // Above every other window of the program in the window manager's stack.
    auto aboutOnTop = [&] {
        const std::vector<std::string> order = StackingOrder();
        const std::vector<std::string> ours = Windows(".");
        auto at = std::find(order.begin(), order.end(), about.front());
        if (at == order.end())
            return false;
        return std::none_of(at + 1, order.end(), [&](const std::string& above) {
            return std::find(ours.begin(), ours.end(), above) != ours.end();
        });
    };
    EXPECT_TRUE(WaitUntil(aboutOnTop, 2000)) << "the About box opened below another window";
    // A right click in the view brings the editor to the top of the program's windows.
    ClickIn(MainWindow, 20, 20, 3);
    usleep(SettleMs * 1000);
    EXPECT_TRUE(aboutOnTop()) << "the editor came above the About box";
    // So does activating the editor and the view through the window manager.
    for (const std::string& window : {Editor, MainWindow}) {
        RunCommand("xdotool windowactivate --sync " + window);
        usleep(SettleMs * 1000);
        EXPECT_TRUE(aboutOnTop()) << "an activated window came above the About box";
    }
    ASSERT_TRUE(CloseByWindowManager(about.front()));
    EXPECT_TRUE(WaitUntil([&] { return Windows("^About Vondrel$").empty(); }, 3000))
        << "the About box did not close";
}

} // namespace
} // namespace desktop_tests
