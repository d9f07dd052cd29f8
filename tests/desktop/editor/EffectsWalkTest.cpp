// The real vondrel binary on the display: a person puts a Ripple and a Twirl
// on a surface from the New button's menu and changes both on their pages.
#include "tests/desktop/DesktopHarness.h"
#include "tests/desktop/editor/WalkHelpers.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

namespace desktop_tests {
namespace {

constexpr int StartTimeoutMs = 10000;
constexpr int ChangeTimeoutMs = 5000;
// Rows of the hierarchy tree and of popup menus, in pixels.
constexpr int TreeRowHeight = 16;
constexpr int MenuRowHeight = 20;
// The effects menu's rows.
constexpr int RippleRow = 2;
constexpr int TwirlRow = 4;

// A trackbar in dialog units, and where its thumb's centre lies in pixels.
struct Trackbar {
    int Left, Top, Width, Height;
    bool Vertical = false;

    int Margin() const { return 11 / 2 + 4; }
    int Travel() const { return (Vertical ? DuY(Height) : DuX(Width)) - 2 * Margin(); }
    // The thumb's centre at a fraction of the range.
    std::pair<int, int> At(double fraction) const {
        const int along = static_cast<int>(Margin() + Travel() * fraction + 0.5);
        if (Vertical)
            return {DuX(Left) + DuX(Width) / 2, DuY(Top) + along};
        return {DuX(Left) + along, DuY(Top) + DuY(Height) / 2};
    }
};

class EffectsWalk : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!RequireDisplay())
            return;
        ASSERT_TRUE(Program.Start({VONDREL_BINARY}, LogPath(), {"VONDREL_UI_SCALE=1"}))
            << "cannot start " << VONDREL_BINARY;
        ASSERT_TRUE(WaitUntil([&] { return !FindWindows(Program.Pid(), "^Vondrel \\(").empty(); },
                              StartTimeoutMs))
            << "the main window did not appear";
        MainWindow = FindWindows(Program.Pid(), "^Vondrel \\(").front();
        ASSERT_TRUE(WaitUntil([&] { return !Windows("^Hierachy$").empty(); }, StartTimeoutMs))
            << "the hierarchy window did not appear";
        Editor = Windows("^Hierachy$").front();
        // Away from the editor and its pages, so nothing covers the view.
        ASSERT_TRUE(RunCommand("xdotool windowmove " + MainWindow + " 1000 500"));
        usleep(300 * 1000);
    }

    static std::string LogPath() {
        return "/tmp/vondrel-desktop-effects-" + std::to_string(getpid()) + ".log";
    }
    std::vector<std::string> Windows(const std::string& title) {
        return FindWindows(Program.Pid(), title);
    }
    static std::string Move(const std::string& window, int x, int y) {
        return "mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y);
    }
    static void ClickIn(const std::string& window, int x, int y, int clicks = 1) {
        RunCommand("xdotool " + Move(window, x, y) + " click --repeat " + std::to_string(clicks) +
                   " --delay 80 1");
        usleep(250 * 1000);
    }
    // Presses the thumb where it is and lets go at another fraction of the
    // range, passing through the way between.
    static void DragThumb(const std::string& page, const Trackbar& bar, double from, double to) {
        const auto [x0, y0] = bar.At(from);
        const auto [x1, y1] = bar.At(to);
        const auto [xm, ym] = bar.At((from + to) / 2);
        RunCommand("xdotool " + Move(page, x0, y0) + " mousedown 1 " + Move(page, xm, ym) + " " +
                   Move(page, x1, y1) + " mouseup 1");
        usleep(250 * 1000);
    }
    // Replaces a numeric field's text by typing, as a person does: a click
    // into it, End and enough backspaces, then the new number.
    static void TypeInto(const std::string& page, int x, int y, int width,
                         const std::string& text) {
        ClickIn(page, DuX(x) + DuX(width) / 2, DuY(y) + 6);
        RunCommand("xdotool key End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace "
                   "BackSpace BackSpace");
        RunCommand("xdotool type --delay 60 " + text);
        usleep(250 * 1000);
    }
    // The tree row (0 the first) of the hierarchy window.
    void ClickTreeRow(int row, int clicks = 1) {
        ClickIn(Editor, DuX(5) + 60, DuY(45) + 2 + row * TreeRowHeight + TreeRowHeight / 2, clicks);
    }
    void ClickNew() { ClickIn(Editor, DuX(105 + 35 / 2), DuY(45 + 15 / 2)); }
    // New with the surface selected opens the effects menu below the button.
    void NewEffect(int menuRow) {
        ClickNew();
        ClickIn(Editor, DuX(105) + 30, DuY(45 + 15) + menuRow * MenuRowHeight + MenuRowHeight / 2);
    }
    std::string PageTitled(const std::string& title) {
        EXPECT_TRUE(WaitUntil([&] { return Windows("^" + title + "$").size() == 1; }, 3000))
            << "no page \"" << title << "\"";
        const std::vector<std::string> pages = Windows("^" + title + "$");
        return pages.empty() ? std::string() : pages.front();
    }

    Picture Shot(const std::string& window) {
        std::optional<Picture> shot = CaptureWindow(window);
        EXPECT_TRUE(shot) << "no screenshot";
        return shot.value_or(Picture{});
    }
    Picture View() { return Shot(MainWindow); }
    // Waits until the view's picture satisfies the predicate; answers it.
    Picture ViewWhen(const std::function<bool(const Picture&)>& predicate) {
        Picture shot;
        WaitUntil(
            [&] {
                shot = View();
                return shot.Width > 0 && predicate(shot);
            },
            ChangeTimeoutMs, 100);
        return shot;
    }
    // Two views a while apart that show the same picture.
    Picture SteadyView() {
        Picture shot = View();
        WaitUntil(
            [&] {
                usleep(400 * 1000);
                Picture next = View();
                const bool same = DifferentFraction(next, shot) == 0.0;
                shot = next;
                return same;
            },
            ChangeTimeoutMs, 0);
        return shot;
    }

    ChildProcess Program;
    std::string MainWindow;
    std::string Editor;
};

TEST_F(EffectsWalk, RippleAndTwirlChangedOnTheirPages) {
    if (HasFatalFailure() || IsSkipped())
        return;
    // A surface, selected: its row is the fourth, after the fixed items.
    ClickNew();
    const Picture flat = ViewWhen([](const Picture& p) { return Centre(p).R > 100; });
    ASSERT_GT(Centre(flat).R, 100) << "no white surface in the view";
    ClickTreeRow(3);
    PageTitled("Surface Properties");

    // The Ripple's rings move the picture from frame to frame.
    NewEffect(RippleRow);
    const Picture rippled =
        ViewWhen([&](const Picture& p) { return DifferentFraction(p, flat) > 0.02; });
    EXPECT_GT(DifferentFraction(rippled, flat), 0.02) << "the Ripple changed nothing";
    EXPECT_TRUE(
        WaitUntil([&] { return DifferentFraction(View(), rippled) > 0.005; }, ChangeTimeoutMs, 100))
        << "the rings do not travel";

    NewEffect(TwirlRow);
    // A double click on the surface's row opens it: Ripple and Twirl below.
    ClickTreeRow(3, 2);
    ClickTreeRow(4);
    const std::string ripplePage = PageTitled("Ripple Properties");
    ASSERT_FALSE(ripplePage.empty());

    // Its Y trackbar to the top (amplitude 2), Rate typed to 0: the rings
    // stand still.
    DragThumb(ripplePage, Trackbar{115, 40, 10, 55, true}, 1500.0 / 4000, -0.2);
    TypeInto(ripplePage, 210, 65, 25, "0");
    const Picture still = SteadyView();
    EXPECT_GT(DifferentFraction(still, flat), 0.02) << "the rings went";
    usleep(500 * 1000);
    EXPECT_LT(DifferentFraction(View(), still), 0.002) << "Rate 0 still moves the rings";

    // Wavelength to its left end, 0: the Ripple adds nothing and the surface
    // is drawn without its rings.
    DragThumb(ripplePage, Trackbar{145, 20, 120, 10}, 1500.0 / 2000, -0.2);
    const Picture plain =
        ViewWhen([&](const Picture& p) { return DifferentFraction(p, still) > 0.02; });
    EXPECT_GT(DifferentFraction(plain, still), 0.02) << "Wavelength 0 left the rings";
    EXPECT_GT(Centre(plain).R, 100) << "Wavelength 0 broke the drawing";
    EXPECT_TRUE(MatchesReference(Shot(ripplePage), "ripple-page"));

    // The Curl page: Rate of Falloff typed to 1, Angle dragged to its end,
    // 360 degrees: a whirl of the whole square.
    ClickTreeRow(5);
    const std::string curlPage = PageTitled("Curl Properties");
    ASSERT_FALSE(curlPage.empty());
    const Picture defaultTwirl = SteadyView();
    TypeInto(curlPage, 35, 85, 25, "1");
    DragThumb(curlPage, Trackbar{65, 101, 85, 10}, 5400.0 / 7200, 1.2);
    const Picture whirled =
        ViewWhen([&](const Picture& p) { return DifferentFraction(p, defaultTwirl) > 0.02; });
    EXPECT_GT(DifferentFraction(whirled, defaultTwirl), 0.02) << "the Curl page changed nothing";
    EXPECT_TRUE(MatchesReference(SteadyView(), "ripple-and-twirl-view"));
    EXPECT_TRUE(MatchesReference(Shot(curlPage), "curl-page"));
}

} // namespace
} // namespace desktop_tests
