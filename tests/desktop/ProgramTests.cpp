// The real vondrel binary on the display, driven as a person would.
#include "tests/desktop/DesktopHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace desktop_tests {
namespace {

// Starts the built binary as a separate process and judges it from outside: by its windows and
// their titles, pictures, printed text and exit code. The fixture gives each of its tests a new
// program and keeps the id of its main window, which the tests hand to the harness's tools. The
// plain tests start their own processes, because they need another display, other environment
// variables or other arguments. Windows come and go some time after the action that causes them,
// so such changes are polled for with WaitUntil before anything that builds on them.
constexpr int StartTimeoutMs = 10000;

class ProgramTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!RequireDisplay())
            return;
        ASSERT_TRUE(Program.Start({VONDREL_BINARY}, LogPath()))
            << "cannot start " << VONDREL_BINARY;
        // The pattern includes the opening parenthesis of the size, so the id taken below belongs
        // to a window whose title already shows one.
        ASSERT_TRUE(WaitUntil([&] { return !FindWindows(Program.Pid(), "^Vondrel \\(").empty(); },
                              StartTimeoutMs))
            << "the main window did not appear";
        MainWindow = FindWindows(Program.Pid(), "^Vondrel \\(").front();
    }

    // The process id is that of the test program, not of the one under test, so test runs side by
    // side write different logs.
    static std::string LogPath() {
        return "/tmp/vondrel-desktop-" + std::to_string(getpid()) + ".log";
    }

    // Reads the size anew on each call, so a poll compares the title with the window as it is at
    // that moment. A client area of 400 by 250 gives "Vondrel (401, 251)"; without a geometry the
    // "?" has no such form, and the poll goes on.
    std::string ExpectedTitle() {
        std::optional<Geometry> g = WindowGeometry(MainWindow);
        if (!g)
            return "?";
        return "Vondrel (" + std::to_string(g->Width + 1) + ", " + std::to_string(g->Height + 1) +
               ")";
    }

    std::vector<std::string> HierarchyWindows() { return FindWindows(Program.Pid(), "^Hierachy$"); }

    // The point counts from the window's own corner, so the click follows the window wherever it
    // was placed. The window has to be more than 60 pixels wide and high.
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
    // The numbers are written out instead of taken from ExpectedTitle, so a resize that never
    // happened fails here too.
    EXPECT_TRUE(WaitUntil([&] { return WindowTitle(MainWindow) == "Vondrel (401, 251)"; }, 3000))
        << WindowTitle(MainWindow);
}

TEST_F(ProgramTest, HierarchyWindowComesBackOnceAfterClosing) {
    if (HasFatalFailure() || IsSkipped())
        return;
    ASSERT_TRUE(WaitUntil([&] { return HierarchyWindows().size() == 1; }, 3000))
        << "the hierarchy window did not appear";
    ASSERT_TRUE(CloseByWindowManager(HierarchyWindows().front()));
    // The old window must be gone before the click; otherwise it could satisfy the wait for one
    // window below.
    ASSERT_TRUE(WaitUntil([&] { return HierarchyWindows().empty(); }, 3000))
        << "closing did not close the hierarchy window";
    RightClickMainView();
    ASSERT_TRUE(WaitUntil([&] { return HierarchyWindows().size() == 1; }, 3000))
        << "a right click did not bring the hierarchy window back";
    RightClickMainView();
    // A second window would need time to appear, and there is no change to poll for when none
    // does, hence a fixed pause before counting.
    usleep(500 * 1000);
    EXPECT_EQ(HierarchyWindows().size(), 1u);
}

TEST_F(ProgramTest, EmptySceneShowsABlackView) {
    if (HasFatalFailure() || IsSkipped())
        return;
    // A fixed size, because the picture is compared with a stored reference.
    ASSERT_TRUE(RunCommand("xdotool windowsize " + MainWindow + " 300 300"));
    ASSERT_TRUE(WaitUntil([&] { return WindowTitle(MainWindow) == "Vondrel (301, 301)"; }, 3000));
    // The title shows that the new size has arrived, not that the view has been drawn at it.
    usleep(300 * 1000);
    std::optional<Picture> shot = CaptureWindow(MainWindow);
    ASSERT_TRUE(shot);
    EXPECT_TRUE(MatchesReference(*shot, "main-view-empty"));
}

// An X server of the test's own without the GLX extension, so the display
// offers no OpenGL pixel format.
class ServerWithoutGlx {
  public:
    bool Start() {
        std::string log = "/tmp/vondrel-noglx-" + std::to_string(getpid()) + ".log";
        // Xvfb picks a free display and writes its number on standard output.
        // -noreset: each program run leaves the server without clients, and a
        // server resetting itself then would refuse the next run.
        if (!Server.Start({"Xvfb", "-displayfd", "1", "-extension", "GLX", "-nolisten", "tcp",
                           "-noreset", "-screen", "0", "1024x768x24"},
                          log))
            return false;
        return WaitUntil(
            [&] {
                // The log is read from its beginning on each poll. Only a line made of digits
                // alone counts as the display number, so other output is passed over: "99" becomes
                // ":99".
                std::ifstream file(log);
                for (std::string line; std::getline(file, line);)
                    if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos)
                        Display = ":" + line;
                return !Display.empty();
            },
            10000);
    }

    ChildProcess Server;
    // Empty until Start has found the number, which is also how Start knows that it is done.
    std::string Display;
};

// Points the harness's tools at another display while it lives.
class ScopedDisplay {
  public:
    // The old value is copied before setenv replaces it, since the pointer from getenv need not
    // stay valid after that.
    explicit ScopedDisplay(const std::string& display) : Saved(std::getenv("DISPLAY")) {
        setenv("DISPLAY", display.c_str(), 1);
    }
    // Runs as well when a failed ASSERT leaves the test early, so later tests find the former
    // display again.
    ~ScopedDisplay() { setenv("DISPLAY", Saved.c_str(), 1); }

  private:
    std::string Saved;
};

// The shown windows whose title matches, whichever process made them.
std::vector<std::string> ShownWindows(const std::string& titlePattern) {
    std::vector<std::string> ids;
    // The pattern stands in single quotes for the shell, so it must not contain one itself. A
    // search that yields nothing gives an empty list, which lets callers poll with it.
    std::istringstream lines(
        RunCommand("xdotool search --onlyvisible --name '" + titlePattern + "' 2>/dev/null")
            .value_or(""));
    for (std::string line; std::getline(lines, line);)
        if (!line.empty())
            ids.push_back(line);
    return ids;
}

// Without a pixel format the program says so in a box captioned "Error",
// shows no other window, and ends with exit code 1 once the box is answered,
// by the keyboard or the mouse alike.
TEST(ProgramWithoutGlx, ShowsThePixelFormatErrorAndExitsWithOne) {
    if (!RequireDisplay())
        return;
    ServerWithoutGlx server;
    ASSERT_TRUE(server.Start()) << "Xvfb without GLX did not start";
    // Declared after the server, so DISPLAY is put back before the server object is destroyed.
    ScopedDisplay display(server.Display);
    // Each answer ends the program, so each gets a run of its own. The text also labels failures
    // and selects the branch below.
    const std::vector<std::string> answers = {"key Return", "click 1"};
    for (const std::string& answer : answers) {
        SCOPED_TRACE(answer);
        ChildProcess program;
        ASSERT_TRUE(program.Start({VONDREL_BINARY}, "/tmp/vondrel-noglx-program.log",
                                  {"VONDREL_UI_SCALE=1"}));
        // Once true it stays true, so a window that showed only briefly during the polling still
        // fails the test.
        bool otherWindow = false;
        auto lookForOthers = [&] {
            otherWindow = otherWindow || !ShownWindows("^Vondrel").empty() ||
                          !ShownWindows("^Hierachy$").empty();
        };
        ASSERT_TRUE(WaitUntil(
            [&] {
                lookForOthers();
                return !ShownWindows("^Error$").empty();
            },
            10000))
            << "no \"Error\" box";
        std::string box = ShownWindows("^Error$").front();
        usleep(300 * 1000);
        std::optional<Picture> shot = CaptureWindow(box);
        ASSERT_TRUE(shot);
        EXPECT_TRUE(MatchesReference(*shot, "pixel-format-error"));
        // One more look, for a window that came up after the box did.
        lookForOthers();
        EXPECT_FALSE(otherWindow) << "a window other than the box appeared";
        std::optional<Geometry> g = WindowGeometry(box);
        ASSERT_TRUE(g);
        if (answer == "click 1")
            // The OK button sits centred at the bottom of the box.
            ASSERT_TRUE(RunCommand("xdotool mousemove --window " + box + " " +
                                   std::to_string(g->Width / 2) + " " +
                                   std::to_string(g->Height - 25) + " click 1"));
        else
            ASSERT_TRUE(RunCommand("xdotool windowfocus --sync " + box + " key Return"));
        // Running out of time fails as well, as an empty optional does not equal one that holds 1.
        EXPECT_EQ(program.WaitForExit(5000), std::optional<int>(1));
    }
}

// The command line: what each asks for, printed where, and the exit code.
TEST(ProgramCommandLine, HelpAndVersionPrintAndSucceedAndAWrongArgumentFailsWithTwo) {
    struct Case {
        std::string Arguments;
        std::string Stdout; // a line it starts with
        std::string Stderr; // exactly
        int ExitCode;
    };
    const std::vector<Case> cases = {
        {"--help", "Usage: vondrel [OPTION] [SCENE]\n", "", 0},
        {"--version", "vondrel 1.0 Beta Release\n", "", 0},
        {"--frob", "", "vondrel: unknown option '--frob' (try 'vondrel --help')\n", 2},
        {"a.vondrel b.vondrel", "",
         "vondrel: unexpected argument 'b.vondrel' (try 'vondrel --help')\n", 2},
        {"--help extra", "", "vondrel: --help takes no arguments (try 'vondrel --help')\n", 2},
        // --osc and its address may stand anywhere; the rest reads as without.
        {"a.vondrel --osc 9000 b.vondrel", "",
         "vondrel: unexpected argument 'b.vondrel' (try 'vondrel --help')\n", 2},
        {"--osc", "", "vondrel: --osc needs a PORT or HOST:PORT (try 'vondrel --help')\n", 2},
        {"--osc 9000 --osc 9001", "", "vondrel: --osc given twice (try 'vondrel --help')\n", 2},
    };
    const std::string err = "/tmp/vondrel-command-line-" + std::to_string(getpid()) + ".err";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Arguments);
        // No display: none of these may need one.
        std::optional<std::string> out = RunCommand("env -u DISPLAY " VONDREL_BINARY " " +
                                                    c.Arguments + " 2>" + err + "; echo \"rc=$?\"");
        ASSERT_TRUE(out);
        const std::string rc = "rc=" + std::to_string(c.ExitCode) + "\n";
        ASSERT_GE(out->size(), rc.size());
        EXPECT_EQ(out->substr(out->size() - rc.size()), rc);
        EXPECT_EQ(out->substr(0, c.Stdout.size()), c.Stdout);
        if (c.Stdout.empty()) {
            EXPECT_EQ(*out, rc) << "printed on standard output";
        }
        std::ifstream file(err);
        std::stringstream text;
        text << file.rdbuf();
        EXPECT_EQ(text.str(), c.Stderr);
    }
    std::remove(err.c_str());
    // The help names the keys and the settings.
    std::string help = RunCommand(VONDREL_BINARY " --help").value_or("");
    for (const char* word :
         {"F11", "Escape", "VONDREL_DISPLAY", "VONDREL_UI_SCALE", "VONDREL_FRAME_RATE", "--version",
          "Ctrl+S", "Ctrl+Shift+S", "Ctrl+O", "XDG_STATE_HOME"})
        EXPECT_NE(help.find(word), std::string::npos) << word;
}

// VONDREL_DISPLAY=0 opens the view where it opens without it; a number that
// names no monitor, or no number, is said in one line and ignored.
TEST(ProgramViewDisplay, TheFirstMonitorOrAWrongNumberOpensTheViewInItsUsualPlace) {
    if (!RequireDisplay())
        return;
    struct Case {
        std::string Setting;
        std::string Warning;
    };
    const std::vector<Case> cases = {
        {"", ""},
        {"VONDREL_DISPLAY=0", ""},
        {"VONDREL_DISPLAY=7", "vondrel: VONDREL_DISPLAY=7 names no monitor"},
        {"VONDREL_DISPLAY=left", "vondrel: VONDREL_DISPLAY=left names no monitor"},
    };
    // Set by the first case, the one without a setting, and compared with in the later ones. That
    // case must therefore stay first.
    std::optional<Geometry> usual;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Setting);
        const std::string log = "/tmp/vondrel-view-display-" + std::to_string(getpid()) + ".log";
        ChildProcess program;
        std::vector<std::string> environment = {"VONDREL_UI_SCALE=1"};
        // An empty setting is left out, not passed on as an empty entry.
        if (!c.Setting.empty())
            environment.push_back(c.Setting);
        ASSERT_TRUE(program.Start({VONDREL_BINARY}, log, environment));
        std::vector<std::string> views;
        ASSERT_TRUE(WaitUntil(
            [&] { return !(views = FindWindows(program.Pid(), "^Vondrel \\(")).empty(); }, 10000))
            << "the view did not open";
        std::optional<Geometry> place = WindowGeometry(views.front());
        ASSERT_TRUE(place);
        if (!usual)
            usual = place;
        EXPECT_EQ(place, usual);
        program.Stop();
        std::ifstream file(log);
        std::string said;
        // Keeps just the lines that mention the variable, so other messages in the log do not
        // matter.
        for (std::string line; std::getline(file, line);)
            if (line.find("VONDREL_DISPLAY") != std::string::npos)
                said += line;
        // Without an expected warning no line may mention the variable; otherwise the start of the
        // text is compared and the wording after it is free.
        if (c.Warning.empty())
            EXPECT_EQ(said, "");
        else
            EXPECT_EQ(said.substr(0, c.Warning.size()), c.Warning) << said;
    }
}

// Without a JACK server the program starts as quietly as with one: JACK's own
// messages stay off the terminal, and only one who asked for JACK hears, in
// one line, that it is missing.
TEST(ProgramWithoutJack, SaysNothingUnlessJackWasAskedForAndThenOneLine) {
    if (!RequireDisplay())
        return;
    struct Case {
        std::string Setting;
        std::string Stderr; // exactly
    };
    const std::vector<Case> cases = {
        {"", ""},
        {"VONDREL_MIDI=jack", "vondrel: MIDI: VONDREL_MIDI=jack, but no JACK server answers; no "
                              "MIDI inputs until one does\n"},
    };
    const std::string log = "/tmp/vondrel-without-jack-" + std::to_string(getpid()) + ".log";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Setting);
        ChildProcess program;
        // A server name nobody serves, whatever runs on the machine.
        std::vector<std::string> environment = {"JACK_DEFAULT_SERVER=vondrel-none-" +
                                                    std::to_string(getpid()),
                                                "JACK_NO_START_SERVER=1"};
        if (!c.Setting.empty())
            environment.push_back(c.Setting);
        ASSERT_TRUE(program.Start({VONDREL_BINARY}, log, environment));
        // The hierarchy window lists the MIDI inputs as it opens.
        ASSERT_TRUE(WaitUntil([&] { return !FindWindows(program.Pid(), "^Hierachy$").empty(); },
                              StartTimeoutMs))
            << "the hierarchy window did not appear";
        program.Stop();
        std::ifstream file(log);
        std::stringstream text;
        text << file.rdbuf();
        EXPECT_EQ(text.str(), c.Stderr);
    }
    std::remove(log.c_str());
}

TEST(ProgramWithoutDisplay, SaysSoInOneLineAndFails) {
    // Standard error is joined to standard output, so one exact comparison covers the message, the
    // absence of further lines and the exit code.
    std::optional<std::string> out =
        RunCommand("env -u DISPLAY " VONDREL_BINARY " 2>&1; echo \"rc=$?\"");
    ASSERT_TRUE(out);
    EXPECT_EQ(*out, "vondrel: no display to show the windows on (DISPLAY is not set)\nrc=1\n");
}

} // namespace
} // namespace desktop_tests
