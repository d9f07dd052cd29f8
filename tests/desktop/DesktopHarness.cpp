/*
 * Starts a program under test as a child process and watches and drives it from outside, through
 * shell tools such as xdotool and import and through direct Xlib calls. Window ids travel as
 * strings of digits, so an id from FindWindows or StackingOrder can go straight into the geometry,
 * state, capture and close functions. The Xlib queries open a short-lived connection each, while
 * RequireDisplay keeps one open for the whole process and so belongs before them. Screenshots pass
 * through a temporary PNG into packed RGB bytes, which MatchesReference compares with an image on
 * disk.
 */
#include "tests/desktop/DesktopHarness.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace desktop_tests {

// An X server resets itself whenever its last client leaves, and refuses
// connections while it does; between two test processes that happens all the
// time. So a test waits until the server takes a connection and keeps that
// one open, and nothing the test starts meets a server in the middle of a reset.
bool HoldDisplayConnection() {
    // Static, so one success serves the whole process. After a failed wait it is still null, and
    // the next call waits again.
    static Display* held = nullptr;
    if (!held)
        WaitUntil([] { return (held = XOpenDisplay(nullptr)) != nullptr; }, 10000, 50);
    return held != nullptr;
}

// Returns true only with a live connection; otherwise it has already recorded a failure or a skip,
// and the caller just returns. An empty DISPLAY counts as unset.
bool RequireDisplay() {
    const char* display = std::getenv("DISPLAY");
    if (display && *display) {
        if (HoldDisplayConnection())
            return true;
        // Fatal, so a fixture's test body does not run without its display.
        const std::string message = "the X server on DISPLAY=" + std::string(display) +
                                    " took no connection within 10 seconds";
        // GTEST_MESSAGE_ only records the result. FAIL() and GTEST_SKIP() contain a return without
        // a value, which does not compile in a function returning bool.
        GTEST_MESSAGE_(message.c_str(), ::testing::TestPartResult::kFatalFailure);
        return false;
    }
    // Only its presence counts, so a value of 0 skips as well. It is not consulted when DISPLAY is
    // set: a server that does not answer is a failure, not a skip.
    if (std::getenv("VONDREL_NO_DISPLAY_TESTS")) {
        GTEST_MESSAGE_(
            "DISPLAY is not set and VONDREL_NO_DISPLAY_TESTS asks to skip the desktop tests",
            ::testing::TestPartResult::kSkip);
        return false;
    }
    GTEST_MESSAGE_("DISPLAY is not set: the desktop tests need an X server (the test command "
                   "starts Xvfb); set VONDREL_NO_DISPLAY_TESTS=1 to skip them",
                   ::testing::TestPartResult::kFatalFailure);
    return false;
}

// The command runs through the shell, so redirections work and callers must do their own quoting.
// A success without output gives an empty string, which is not the same as none.
std::optional<std::string> RunCommand(const std::string& command) {
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return std::nullopt;
    std::string output;
    char buffer[4096];
    std::size_t got = 0;
    // Reads to the end before pclose, so a command that writes more than the pipe holds does not
    // block.
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, got);
    // This is a wait status: nonzero for a failing exit code, a death by signal or an error of
    // pclose itself. Output read so far is then dropped.
    int status = pclose(pipe);
    if (status != 0)
        return std::nullopt;
    return output;
}

// The predicate is tried before the clock is checked, so it runs at least once even with a timeout
// of 0, and once more after the last sleep. The wait can therefore overrun by about one poll plus
// the time the predicate takes.
bool WaitUntil(const std::function<bool()>& predicate, int timeoutMs, int pollMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (predicate())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(pollMs));
    }
}

// The program is stopped first, so it is not writing into the folder while that is deleted. The
// error_code overload keeps a failed removal from throwing out of the destructor.
ChildProcess::~ChildProcess() {
    Stop();
    if (!StateFolder_.empty()) {
        std::error_code error;
        std::filesystem::remove_all(StateFolder_, error);
    }
}

// True means the process was launched, not that its window is up; callers poll for that with
// WaitUntil and FindWindows.
bool ChildProcess::Start(const std::vector<std::string>& argv, const std::string& logPath,
                         const std::vector<std::string>& extraEnvironment) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // The actions run in the order added: descriptor 1 is already the log here, so errors land in
    // the same file and share its write position.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // A variable given here replaces the inherited one of that name.
    auto named = [](const std::string& entry, const std::string& other) {
        // The '=' is part of the comparison: "HOME=/x" compares five characters, so it replaces
        // "HOME=/root" but leaves "HOMEPAGE=y" alone.
        std::size_t equals = other.find('=');
        return equals != std::string::npos &&
               entry.compare(0, equals + 1, other, 0, equals + 1) == 0;
    };
    // A state folder of its own, so a recovery copy one run leaves is never
    // offered to the next.
    std::vector<std::string> environment = extraEnvironment;
    if (std::none_of(environment.begin(), environment.end(),
                     [](const std::string& e) { return e.rfind("XDG_STATE_HOME=", 0) == 0; })) {
        // The process id separates test processes running side by side, the counter separates
        // objects within one process. An object started again keeps its first folder.
        static int runs = 0;
        if (StateFolder_.empty()) {
            StateFolder_ = (std::filesystem::temp_directory_path() /
                            ("vondrel-desktop-state-" + std::to_string(getpid()) + "-" +
                             std::to_string(++runs)))
                               .string();
            std::filesystem::create_directories(StateFolder_);
        }
        environment.push_back("XDG_STATE_HOME=" + StateFolder_);
    }
    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        if (std::none_of(environment.begin(), environment.end(),
                         [&](const std::string& extra) { return named(entry, extra); }))
            envStrings.push_back(entry);
    }
    for (const std::string& e : environment)
        envStrings.push_back(e);
    // Pointers are taken only once envStrings has its final size; growing it could move the
    // strings and leave them dangling.
    std::vector<char*> env;
    for (std::string& e : envStrings)
        env.push_back(e.data());
    env.push_back(nullptr);
    int result = posix_spawnp(&Pid_, args[0], &actions, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (result != 0) {
        // Back to "no child", so that WaitForExit and Stop do nothing after a failed launch.
        Pid_ = -1;
        return false;
    }
    Exited_ = false;
    return true;
}

std::optional<int> ChildProcess::WaitForExit(int timeoutMs) {
    if (Pid_ <= 0)
        return std::nullopt;
    std::optional<int> code;
    WaitUntil(
        [&] {
            int status = 0;
            // WNOHANG returns 0 while the child still runs. A child can be reaped once, so the
            // exit code goes to the call that sees it end.
            pid_t done = waitpid(Pid_, &status, WNOHANG);
            if (done == Pid_) {
                // Keeps Stop from signalling a process id that the system may since have given to
                // another process.
                Exited_ = true;
                // A death by signal is reported the way shells do: SIGTERM (15) gives 143, SIGKILL
                // (9) gives 137.
                code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                return true;
            }
            return false;
        },
        timeoutMs, 20);
    return code;
}

void ChildProcess::Stop() {
    if (Pid_ <= 0 || Exited_)
        return;
    kill(Pid_, SIGTERM);
    // Tests whether there is a code, not its value, so an exit with 0 counts as ended. Only a
    // child that outlasts three seconds is killed.
    if (!WaitForExit(3000)) {
        kill(Pid_, SIGKILL);
        WaitForExit(3000);
    }
    Pid_ = -1;
}

std::vector<std::string> FindWindows(pid_t pid, const std::string& titlePattern) {
    std::vector<std::string> ids;
    // With --all a window must match both the process and the title. The pattern stands in single
    // quotes, so it must not contain one.
    std::optional<std::string> out =
        RunCommand("xdotool search --all --onlyvisible --pid " + std::to_string(pid) + " --name '" +
                   titlePattern + "' 2>/dev/null");
    // A failed search looks the same as no match, which lets callers simply poll until the list is
    // filled.
    if (!out)
        return ids;
    std::istringstream lines(*out);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty())
            ids.push_back(line);
    return ids;
}

// An empty result can mean an untitled window or a failed query.
std::string WindowTitle(const std::string& windowId) {
    std::optional<std::string> out =
        RunCommand("xdotool getwindowname " + windowId + " 2>/dev/null");
    if (!out)
        return {};
    while (!out->empty() && (out->back() == '\n' || out->back() == '\r'))
        out->pop_back();
    return *out;
}

namespace {

// A display connection of the harness's own for one question.
class DisplayConnection {
  public:
    // The connection may be null, so users test the object before calling through it.
    DisplayConnection() : Display_(XOpenDisplay(nullptr)) {}
    ~DisplayConnection() {
        if (Display_)
            XCloseDisplay(Display_);
    }
    // A copy would close the same connection twice.
    DisplayConnection(const DisplayConnection&) = delete;
    DisplayConnection& operator=(const DisplayConnection&) = delete;
    Display* operator->() const { return Display_; }
    Display* get() const { return Display_; }
    explicit operator bool() const { return Display_ != nullptr; }

  private:
    Display* Display_;
};

// Requests about a window that vanished meanwhile fail quietly.
int IgnoreXError(Display*, XErrorEvent*) {
    // Xlib's default handler ends the process on such an error. Xlib ignores the value returned
    // here.
    return 0;
}

::Window ParseWindowId(const std::string& windowId) {
    // Base 0 accepts both notations: "26" and "0x1a" give the same window.
    return static_cast<::Window>(std::strtoul(windowId.c_str(), nullptr, 0));
}

// A 32-bit list property of the window; empty when it has none.
std::vector<unsigned long> ListProperty(Display* display, ::Window window, const char* name,
                                        Atom type) {
    std::vector<unsigned long> values;
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // The length counts 32-bit units, so at most 4096 items are read. A missing property comes
    // back with type None and fails the type check.
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 4096, False, type,
                           &actualType, &format, &count, &after, &data) == Success &&
        actualType == type && format == 32) {
        // Xlib hands out format 32 items as longs, eight bytes each on 64-bit Linux, so reading
        // them as 32-bit integers would go wrong.
        const auto* items = reinterpret_cast<const unsigned long*>(data);
        values.assign(items, items + count);
    }
    // Xlib can allocate a buffer even when the type did not match, so it is freed outside the
    // branch.
    if (data)
        XFree(data);
    return values;
}

// As xdotool names windows.
std::string DecimalId(unsigned long id) {
    char text[32];
    std::snprintf(text, sizeof text, "%lu", id);
    return text;
}

} // namespace

std::optional<Geometry> WindowGeometry(const std::string& windowId) {
    DisplayConnection display;
    if (!display)
        return std::nullopt;
    XErrorHandler previous = XSetErrorHandler(IgnoreXError);
    ::Window window = ParseWindowId(windowId);
    XWindowAttributes attributes{};
    int x = 0, y = 0;
    ::Window child = 0;
    // The position in the attributes is relative to the parent, which may be a window manager's
    // frame, so the window's own corner is translated to root coordinates.
    bool known = XGetWindowAttributes(display.get(), window, &attributes) != 0 &&
                 XTranslateCoordinates(display.get(), window, DefaultRootWindow(display.get()), 0,
                                       0, &x, &y, &child) != 0;
    // Errors arrive asynchronously. The sync brings them in while the quiet handler is still set;
    // the handler is global to the process and must be put back.
    XSync(display.get(), False);
    XSetErrorHandler(previous);
    if (!known)
        return std::nullopt;
    return Geometry{x, y, attributes.width, attributes.height};
}

std::optional<Geometry> FrameGeometry(const std::string& windowId) {
    std::optional<Geometry> client = WindowGeometry(windowId);
    DisplayConnection display;
    if (!client || !display)
        return std::nullopt;
    std::vector<unsigned long> edges =
        ListProperty(display.get(), ParseWindowId(windowId), "_NET_FRAME_EXTENTS", XA_CARDINAL);
    if (edges.size() != 4)
        return client;
    // The property's order is left, right, top, bottom. A 400x300 client at 104,130 with edges 4,
    // 4, 30, 4 gives a 408x334 frame at 100,100.
    const int left = static_cast<int>(edges[0]), right = static_cast<int>(edges[1]);
    const int top = static_cast<int>(edges[2]), bottom = static_cast<int>(edges[3]);
    return Geometry{client->X - left, client->Y - top, client->Width + left + right,
                    client->Height + top + bottom};
}

Geometry ScreenGeometry() {
    DisplayConnection display;
    if (!display)
        return Geometry{};
    const int screen = DefaultScreen(display.get());
    return Geometry{0, 0, DisplayWidth(display.get(), screen),
                    DisplayHeight(display.get(), screen)};
}

bool WindowManagerRuns() {
    DisplayConnection display;
    if (!display)
        return false;
    XErrorHandler previous = XSetErrorHandler(IgnoreXError);
    ::Window root = DefaultRootWindow(display.get());
    std::vector<unsigned long> check =
        ListProperty(display.get(), root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    // The root names a window, and that window must name itself in the same property. An id left
    // behind by a window manager that has ended fails this second step.
    bool runs = check.size() == 1 && ListProperty(display.get(), check[0],
                                                  "_NET_SUPPORTING_WM_CHECK", XA_WINDOW) == check;
    XSync(display.get(), False);
    XSetErrorHandler(previous);
    return runs;
}

std::vector<std::string> WindowStates(const std::string& windowId) {
    std::vector<std::string> names;
    DisplayConnection display;
    if (!display)
        return names;
    XErrorHandler previous = XSetErrorHandler(IgnoreXError);
    for (unsigned long atom :
         ListProperty(display.get(), ParseWindowId(windowId), "_NET_WM_STATE", XA_ATOM)) {
        // The state arrives as atom numbers, which the server turns into names; each name is
        // allocated by Xlib and freed after copying.
        if (char* name = XGetAtomName(display.get(), static_cast<Atom>(atom))) {
            names.emplace_back(name);
            XFree(name);
        }
    }
    XSync(display.get(), False);
    XSetErrorHandler(previous);
    return names;
}

std::vector<std::string> StackingOrder() {
    std::vector<std::string> ids;
    DisplayConnection display;
    if (!display)
        return ids;
    // The window manager maintains this list on the root window, so without one it is normally
    // empty.
    for (unsigned long id : ListProperty(display.get(), DefaultRootWindow(display.get()),
                                         "_NET_CLIENT_LIST_STACKING", XA_WINDOW))
        ids.push_back(DecimalId(id));
    return ids;
}

std::optional<Picture> LoadPicture(const std::string& path) {
    int width = 0, height = 0, channels = 0;
    // The final 3 forces RGB whatever the file holds, so every Picture has three bytes per pixel;
    // channels receives the file's own count.
    unsigned char* pixels = stbi_load(path.c_str(), &width, &height, &channels, 3);
    if (!pixels)
        return std::nullopt;
    Picture picture{
        width, height,
        std::vector<unsigned char>(pixels, pixels + static_cast<std::size_t>(width) * height * 3)};
    stbi_image_free(pixels);
    return picture;
}

bool SavePicture(const Picture& picture, const std::string& path) {
    // The last argument is the row length in bytes: rows follow each other without padding.
    return stbi_write_png(path.c_str(), picture.Width, picture.Height, 3, picture.Rgb.data(),
                          picture.Width * 3) != 0;
}

std::optional<Picture> CaptureWindow(const std::string& windowId) {
    std::string path = "/tmp/vondrel-desktop-capture-" + std::to_string(getpid()) + ".png";
    if (!RunCommand("import -window " + windowId + " " + path + " 2>/dev/null"))
        return std::nullopt;
    std::optional<Picture> picture = LoadPicture(path);
    // Removed whether or not the picture could be read, so a later capture does not find this one.
    std::remove(path.c_str());
    return picture;
}

std::optional<Picture> CaptureScreenArea(const Geometry& area) {
    std::string path = "/tmp/vondrel-desktop-capture-" + std::to_string(getpid()) + ".png";
    // Width, height and offset in ImageMagick's form: an area at 10,20 of 300x200 becomes
    // "300x200+10+20".
    std::string crop = std::to_string(area.Width) + "x" + std::to_string(area.Height) + "+" +
                       std::to_string(area.X) + "+" + std::to_string(area.Y);
    if (!RunCommand("import -window root -crop " + crop + " +repage " + path + " 2>/dev/null"))
        return std::nullopt;
    std::optional<Picture> picture = LoadPicture(path);
    std::remove(path.c_str());
    return picture;
}

::testing::AssertionResult MatchesReference(const Picture& picture, const std::string& name) {
    std::string path = std::string(VONDREL_REFERENCE_DIR) + "/" + name + ".png";
    // Writing a reference always ends in a failure, so a run with this variable set cannot pass as
    // a comparison.
    if (std::getenv("VONDREL_WRITE_REFERENCES")) {
        if (!SavePicture(picture, path))
            return ::testing::AssertionFailure() << "cannot write " << path;
        return ::testing::AssertionFailure()
               << "wrote " << path << "; look at it before committing";
    }
    std::optional<Picture> reference = LoadPicture(path);
    if (!reference)
        return ::testing::AssertionFailure() << "no reference image " << path;
    // Checked before the loop, which uses one index for both pixel buffers.
    if (reference->Width != picture.Width || reference->Height != picture.Height)
        return ::testing::AssertionFailure()
               << "size " << picture.Width << "x" << picture.Height << ", reference "
               << reference->Width << "x" << reference->Height;
    std::size_t different = 0;
    std::size_t pixels = static_cast<std::size_t>(picture.Width) * picture.Height;
    for (std::size_t i = 0; i < pixels; ++i) {
        for (int c = 0; c < 3; ++c) {
            int d = std::abs(int(picture.Rgb[i * 3 + c]) - int(reference->Rgb[i * 3 + c]));
            // A channel of 100 against 140 still passes, against 141 it does not. The break counts
            // a pixel once however many of its channels differ.
            if (d > ChannelTolerance) {
                ++different;
                break;
            }
        }
    }
    double fraction = pixels ? static_cast<double>(different) / static_cast<double>(pixels) : 0.0;
    // For 200x100 pixels, 200 differing ones pass and 201 fail.
    if (fraction > MaxDifferentFraction) {
        std::string actual = "/tmp/vondrel-" + name + "-actual.png";
        SavePicture(picture, actual);
        return ::testing::AssertionFailure()
               << different << " of " << pixels << " pixels differ from " << path
               << " (the picture is in " << actual << ")";
    }
    return ::testing::AssertionSuccess();
}

// True means the request was sent, not that the window closed; the program may still ask or
// refuse, so callers wait for the outcome.
bool CloseByWindowManager(const std::string& windowId) {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    ::Window window = std::strtoul(windowId.c_str(), nullptr, 0);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window.
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
    XCloseDisplay(display);
    return true;
}

} // namespace desktop_tests
