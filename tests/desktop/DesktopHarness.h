// What the desktop tests share: the display check, running tools, starting
// and stopping the program, finding its windows and comparing screenshots.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace desktop_tests {

// Skips (VONDREL_NO_DISPLAY_TESTS set) or fails the test without a display.
// Use as the first statement of a test: if (!RequireDisplay()) return;
bool RequireDisplay();

// Runs a shell command; its standard output, or none when it failed.
std::optional<std::string> RunCommand(const std::string& command);

// Polls until predicate holds or timeoutMs passed; true when it held.
bool WaitUntil(const std::function<bool()>& predicate, int timeoutMs, int pollMs = 50);

// A child process, stopped by its PID when the object goes.
class ChildProcess {
  public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();
    // argv[0] is the program; output goes to logPath. The program keeps its
    // state (recovery copies) in a folder of its own, gone with the object,
    // unless XDG_STATE_HOME is given.
    bool Start(const std::vector<std::string>& argv, const std::string& logPath,
               const std::vector<std::string>& extraEnvironment = {});
    pid_t Pid() const { return Pid_; }
    // The exit code once it ended within timeoutMs, else none.
    std::optional<int> WaitForExit(int timeoutMs);
    void Stop();

  private:
    pid_t Pid_ = -1;
    bool Exited_ = false;
    std::string StateFolder_;
};

// X windows of a process whose title matches the regular expression.
std::vector<std::string> FindWindows(pid_t pid, const std::string& titlePattern);
std::string WindowTitle(const std::string& windowId);

// Asks the window to close, as the close box of a window manager does.
bool CloseByWindowManager(const std::string& windowId);

struct Geometry {
    int X = 0, Y = 0, Width = 0, Height = 0;
    bool operator==(const Geometry&) const = default;
};
// Where the window's own area (the client area) is on the screen.
std::optional<Geometry> WindowGeometry(const std::string& windowId);
// The window with the frame the window manager drew around it (the same as
// WindowGeometry without a window manager).
std::optional<Geometry> FrameGeometry(const std::string& windowId);
// The screen's size.
Geometry ScreenGeometry();
// Whether a window manager runs on the display.
bool WindowManagerRuns();
// The window's _NET_WM_STATE atoms by name (_NET_WM_STATE_FULLSCREEN, ...).
std::vector<std::string> WindowStates(const std::string& windowId);
// The program windows the window manager stacks, bottom first.
std::vector<std::string> StackingOrder();

struct Picture {
    int Width = 0;
    int Height = 0;
    std::vector<unsigned char> Rgb;
};
// A screenshot of one window's contents.
std::optional<Picture> CaptureWindow(const std::string& windowId);
// A screenshot of part of the screen.
std::optional<Picture> CaptureScreenArea(const Geometry& area);
std::optional<Picture> LoadPicture(const std::string& path);
bool SavePicture(const Picture& picture, const std::string& path);

// Compares with the reference image of that name: same size, and no more
// than MaxDifferentFraction of the pixels differ by more than
// ChannelTolerance in any channel. With VONDREL_WRITE_REFERENCES set the
// picture is written as the new reference instead (to be looked at before
// it is committed).
inline constexpr int ChannelTolerance = 40;
inline constexpr double MaxDifferentFraction = 0.01;
::testing::AssertionResult MatchesReference(const Picture& picture, const std::string& name);

} // namespace desktop_tests
