// The real vondrel binary on the display, driven as a person drives it:
// clicks, drags and typing with xdotool in the editor, its menus and pages,
// and screenshots of the view.
#pragma once

#include "tests/desktop/DesktopHarness.h"
#include "tests/desktop/editor/WalkHelpers.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace desktop_tests {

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

class ProgramWalk : public ::testing::Test {
  protected:
    static constexpr int StartTimeoutMs = 10000;
    static constexpr int ChangeTimeoutMs = 5000;
    // Rows of the hierarchy tree, of popup menus and of open drop-down lists
    // and list boxes, in pixels.
    static constexpr int TreeRowHeight = 16;
    static constexpr int MenuRowHeight = 20;
    static constexpr int ListRowHeight = 16;
    // A closed drop-down list, 14 dialog units high.
    static constexpr int ComboBoxHeight = 22;

    // Starts the program at UI scale 1 with the environment and options given,
    // and moves the view away from the editor and its pages, so nothing covers
    // it.
    void StartProgram(const std::string& name, std::vector<std::string> environment = {},
                      const std::vector<std::string>& options = {}) {
        environment.push_back("VONDREL_UI_SCALE=1");
        std::vector<std::string> argv{VONDREL_BINARY};
        argv.insert(argv.end(), options.begin(), options.end());
        ASSERT_TRUE(Program.Start(argv, LogPath(name), environment))
            << "cannot start " << VONDREL_BINARY;
        ASSERT_TRUE(WaitUntil([&] { return !FindWindows(Program.Pid(), "^Vondrel \\(").empty(); },
                              StartTimeoutMs))
            << "the main window did not appear";
        MainWindow = FindWindows(Program.Pid(), "^Vondrel \\(").front();
        ASSERT_TRUE(WaitUntil([&] { return !Windows("^Hierachy$").empty(); }, StartTimeoutMs))
            << "the hierarchy window did not appear";
        Editor = Windows("^Hierachy$").front();
        ASSERT_TRUE(RunCommand("xdotool windowmove " + MainWindow + " 1000 500"));
        usleep(300 * 1000);
    }

    // Closes the view as a person does, answers "No" to saving the scene the
    // walk built (Tab from "Yes", then Return), and waits for the program to
    // end: a program ended so leaves the sound and MIDI servers cleanly, and
    // the next client need not wait for the servers to give up on it.
    void CloseProgram() {
        ASSERT_TRUE(CloseByWindowManager(MainWindow));
        // A scene with changes asks first whether to save them; the walk's
        // scene is not kept: Tab from "Yes" to "No", and press it.
        if (WaitUntil([&] { return !Windows("^Vondrel$").empty(); }, ChangeTimeoutMs)) {
            usleep(300 * 1000);
            RunCommand("xdotool windowfocus --sync " + Windows("^Vondrel$").front() +
                       " key Tab key Return");
        }
        EXPECT_EQ(Program.WaitForExit(10000), std::optional<int>(0));
    }

    static std::string LogPath(const std::string& name) {
        return "/tmp/vondrel-desktop-" + name + "-" + std::to_string(getpid()) + ".log";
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
    // Opens a drop-down list (at x, y, width in dialog units) and clicks the
    // entry at that index of its open list, which drops below the box.
    static void ChooseInList(const std::string& page, int x, int y, int width, int index) {
        ClickIn(page, DuX(x) + DuX(width) / 2, DuY(y) + ComboBoxHeight / 2);
        ClickIn(page, DuX(x) + DuX(width) / 2,
                DuY(y) + ComboBoxHeight + 1 + index * ListRowHeight + ListRowHeight / 2);
    }
    // The tree row (0 the first) of the hierarchy window, on the text of an
    // item that many levels in.
    void ClickTreeRow(int row, int clicks = 1, int depth = 0) {
        ClickIn(Editor, DuX(5) + 60 + depth * 20,
                DuY(45) + 2 + row * TreeRowHeight + TreeRowHeight / 2, clicks);
    }
    void ClickNew() { ClickIn(Editor, DuX(105 + 35 / 2), DuY(45 + 15 / 2)); }
    // New with a surface (effect) selected opens the effects (modifiers)
    // menu below the button; the row is the entry's place in it.
    void NewFromMenu(int menuRow) {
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
    Picture ViewWhen(const std::function<bool(const Picture&)>& predicate,
                     int timeoutMs = ChangeTimeoutMs) {
        Picture shot;
        WaitUntil(
            [&] {
                shot = View();
                return shot.Width > 0 && predicate(shot);
            },
            timeoutMs, 100);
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

} // namespace desktop_tests
