// A dialog of the tests' own on the desktop backend: what a person does to
// its controls with the mouse and the keyboard reaches the dialog as the
// same notifications the headless tests see.
#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/Gl.h"
#include "platform/Messages.h"
#include "platform/UserInput.h"
#include "platform/Window.h"
#include "platform/WindowSystem.h"
#include "platform/controls/Trackbar.h"
#include "platform/desktop/ControlGeometry.h"
#include "platform/desktop/DialogPainter.h"
#include "platform/desktop/NativeWindows.h"
#include "platform/desktop/views/Views.h"
#include "tests/desktop/BackendLoop.h"
#include "tests/desktop/DesktopHarness.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace desktop_tests {
namespace {

using namespace platform;

// Drives a small dialog with real mouse and key input from xdotool and checks what its controls
// then report or show. The fixture starts the platform and opens the dialog, whose procedure
// writes notifications into one shared list. A test sends its input, then runs the message loop
// through PumpFor until the expected entry or state appears, so a result has to be waited for and
// not read straight after the command.
constexpr int ButtonId = 100;
constexpr int TrackbarId = 101;
constexpr int EditId = 102;

// Shared by the dialog procedure, a plain function with no fixture to write to, and the tests. It
// outlives a single test, so SetUp empties it.
std::vector<std::string> Heard;

// A click on control 100 (code 0) is recorded as "command 100 0". A scroll is recorded by its code
// alone, so a test that wants the position has to ask the trackbar.
LResult TestDialogProc(WindowHandle dialog, Message message, WParam wParam, LParam lParam) {
    switch (message) {
    case WM_INITDIALOG:
        TrackbarSetRange(GetDialogItem(dialog, TrackbarId), 0, 100);
        return 1;
    case WM_COMMAND:
        Heard.push_back("command " + std::to_string(LowWord(wParam)) + " " +
                        std::to_string(HighWord(wParam)));
        return 1;
    case WM_HSCROLL:
        Heard.push_back("hscroll " + std::to_string(LowWord(wParam)));
        return 1;
    default:
        return 0;
    }
}

// The static local lives to the end of the program, so the reference stays valid. The frame and
// the label take no part in the input tests but do show in the reference picture, which a change
// to the layout here would no longer match.
const DialogTemplate& TestTemplate() {
    static const DialogTemplate t{
        .Id = 900,
        .Caption = "Control Test",
        .Style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_ABSALIGN,
        .X = 10,
        .Y = 10,
        .Width = 160,
        .Height = 80,
        .Controls =
            {
                {ButtonClass, ButtonId, "Press", 5, 5, 40, 15, WS_TABSTOP | BS_PUSHBUTTON},
                {TrackbarClass, TrackbarId, "", 5, 30, 100, 12, WS_TABSTOP | TBS_HORZ},
                {EditClass, EditId, "", 5, 50, 50, 12, WS_TABSTOP | WS_BORDER},
                {StaticClass, 103, "", 110, 5, 40, 40, SS_BLACKFRAME | SS_SUNKEN},
                {StaticClass, -1, "Label", 60, 50, 40, 10, SS_CENTER},
            },
    };
    return t;
}

// Compares whole entries, so "hscroll 5" is not found in "hscroll 50". It tells neither the order
// nor the number of entries.
bool Heard_(const std::string& what) {
    return std::find(Heard.begin(), Heard.end(), what) != Heard.end();
}

class ControlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!RequireDisplay())
            return;
        ASSERT_TRUE(InitializePlatform()) << PlatformStartError();
        Dialog = CreateDialogFromTemplate(TestTemplate(), WindowHandle{}, TestDialogProc, 0);
        ASSERT_TRUE(Dialog);
        ASSERT_TRUE(
            PumpFor([&] { return !FindWindows(getpid(), "^Control Test$").empty(); }, 5000));
        XWindow = FindWindows(getpid(), "^Control Test$").front();
        // The condition is never true, so this just runs the loop for 300 ms. What opening the
        // dialog sets off is recorded in that time and then cleared, and cannot pass for an answer
        // to a test's input.
        PumpFor([] { return false; }, 300);
        Heard.clear();
    }
    // Runs even when SetUp returned early or the test has shut the platform down itself, so
    // ShutdownPlatform has to bear both.
    void TearDown() override { ShutdownPlatform(); }

    // In screen coordinates, which xdotool mousemove takes. Edges at 10 and 51 give 30, the half
    // being dropped.
    Point Centre(int id) {
        Rect r = GetWindowRect(GetDialogItem(Dialog, id));
        return Point{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    }

    static std::string At(Point p) { return std::to_string(p.X) + " " + std::to_string(p.Y); }

    WindowHandle Dialog{};
    std::string XWindow;
};

TEST_F(ControlTest, AClickOnAButtonSendsBnClicked) {
    if (HasFatalFailure() || IsSkipped())
        return;
    ASSERT_TRUE(RunCommand("xdotool mousemove " + At(Centre(ButtonId)) + " click 1"));
    EXPECT_TRUE(PumpFor([] { return Heard_("command 100 0"); }, 3000));
}

TEST_F(ControlTest, DraggingTheThumbSendsAScrollPerStepAndEndsTheTrack) {
    if (HasFatalFailure() || IsSkipped())
        return;
    WindowHandle trackbar = GetDialogItem(Dialog, TrackbarId);
    Rect r = GetWindowRect(trackbar);
    auto* state = detail::ControlStateOf<detail::TrackbarState>(trackbar);
    ASSERT_TRUE(state);
    // The press must land on the thumb, so its place is computed from the control's present
    // rectangle and state instead of being written down as numbers.
    desktop::TrackbarLayout layout = desktop::LayOutTrackbar(r, false, *state);
    Point thumb{(layout.Thumb.Left + layout.Thumb.Right) / 2,
                (layout.Thumb.Top + layout.Thumb.Bottom) / 2};
    // The pauses keep the two moves apart, so the trackbar can see motion while the button is
    // still down.
    ASSERT_TRUE(RunCommand("xdotool mousemove " + At(thumb) + " mousedown 1 sleep 0.1 mousemove " +
                           At(Point{thumb.X + 30, thumb.Y}) + " sleep 0.1 mousemove " +
                           At(Point{thumb.X + 60, thumb.Y}) + " sleep 0.1 mouseup 1"));
    // Code 8 is TB_ENDTRACK, which closes a drag. The codes below are then looked up without
    // waiting, so they must have come by the time it did.
    EXPECT_TRUE(PumpFor([&] { return TrackbarGetPos(trackbar) > 0 && Heard_("hscroll 8"); }, 3000));
    EXPECT_TRUE(Heard_("hscroll 5")) << "no TB_THUMBTRACK";
    EXPECT_TRUE(Heard_("hscroll 4")) << "no TB_THUMBPOSITION";
    EXPECT_GT(TrackbarGetPos(trackbar), 30);
}

TEST_F(ControlTest, TypingIntoAnEditSendsOneChangePerKeystroke) {
    if (HasFatalFailure() || IsSkipped())
        return;
    ASSERT_TRUE(RunCommand("xdotool mousemove " + At(Centre(EditId)) + " click 1"));
    ASSERT_TRUE(PumpFor([&] { return GetFocus() == GetDialogItem(Dialog, EditId); }, 3000));
    // Drops whatever the click and the change of focus caused, so that the count below covers the
    // typing alone.
    Heard.clear();
    ASSERT_TRUE(RunCommand("xdotool windowfocus --sync " + XWindow + " type --delay 30 42"));
    EXPECT_TRUE(PumpFor([&] { return GetDialogItemText(Dialog, EditId) == "42"; }, 3000))
        << GetDialogItemText(Dialog, EditId);
    // 768 is EN_CHANGE. The keys 4 and 2 must give exactly two, neither merged into one nor
    // doubled.
    EXPECT_EQ(std::count(Heard.begin(), Heard.end(), "command 102 768"), 2);
}

// A click in an edit's text puts the caret between the characters nearest to
// it, so what is typed next lands there.
TEST_F(ControlTest, AClickInAnEditsTextPutsTheCaretWhereItLands) {
    if (HasFatalFailure() || IsSkipped())
        return;
    WindowHandle edit = GetDialogItem(Dialog, EditId);
    desktop::NativeWindow* native = desktop::FindNative(Dialog);
    ASSERT_TRUE(native);
    ImFont* font = desktop::FontOf(*native);
    ASSERT_TRUE(font);
    const struct {
        std::size_t Before; // characters left of the click
        const char* Typed;
    } cases[] = {{0, "91234"}, {2, "12934"}, {4, "12349"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        SetDialogItemText(Dialog, EditId, "1234");
        // Taking the focus away makes the wait for GetFocus below prove that this round's click
        // arrived; otherwise the focus left from the round before would satisfy it at once.
        FocusControl(GetDialogItem(Dialog, ButtonId));
        // Where the edit, without the focus, draws its text.
        desktop::LayoutInput input = desktop::LayoutInputOf(*detail::FindWindow(edit), font);
        ASSERT_FALSE(input.Focused);
        desktop::EditLayout layout = desktop::LayOutEdit(input);
        Rect r = GetWindowRect(edit);
        // TextLeft is relative to the dialog's client area, while the click needs screen
        // coordinates. For the case of 2, the width of "12" is added, which puts the click between
        // 2 and 3.
        int textLeft = ClientToScreen(Dialog, Point{static_cast<int>(layout.TextLeft), 0}).X;
        int x = textLeft + static_cast<int>(desktop::TextWidth(
                               font, std::string_view("1234").substr(0, c.Before)));
        Point at{c.Before == 0 ? textLeft : x, (r.Top + r.Bottom) / 2};
        ASSERT_TRUE(RunCommand("xdotool mousemove " + At(at) + " click 1"));
        ASSERT_TRUE(PumpFor([&] { return GetFocus() == edit; }, 3000));
        ASSERT_TRUE(RunCommand("xdotool windowfocus --sync " + XWindow + " type 9"));
        EXPECT_TRUE(PumpFor([&] { return GetDialogItemText(Dialog, EditId).size() == 5; }, 3000));
        EXPECT_EQ(GetDialogItemText(Dialog, EditId), c.Typed);
    }
}

TEST_F(ControlTest, TheDialogLooksAsItsReference) {
    if (HasFatalFailure() || IsSkipped())
        return;
    PumpFor([] { return false; }, 300);
    std::optional<Picture> shot = CaptureWindow(XWindow);
    ASSERT_TRUE(shot);
    EXPECT_TRUE(MatchesReference(*shot, "control-dialog"));
}

// SDL sends its own wake-ups to a window that may be destroyed a moment later;
// the server then answers BadWindow, which Xlib reports whenever it next reads,
// at the latest while SDL closes its connection. Such an error about a window
// that is gone must not end the program.
TEST_F(ControlTest, AnErrorAboutAVanishedWindowDoesNotEndTheProgram) {
    if (HasFatalFailure() || IsSkipped())
        return;
    desktop::NativeWindow* native = desktop::FindNative(Dialog);
    ASSERT_TRUE(native && native->Sdl);
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo needs the version filled in beforehand, and fails without it.
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(native->Sdl, &info));
    // SDL's own connection is used, so the error comes back where SDL and the backend read.
    Display* display = info.info.x11.display;
    ::Window gone = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    // The server carries out one connection's requests in order, so the window is gone by the time
    // the event is sent to it.
    XDestroyWindow(display, gone);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = gone;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    // Flushed but not waited for: the error arrives while the loop runs or
    // while the backend shuts down.
    XSendEvent(display, gone, False, NoEventMask, &event);
    XFlush(display);
    PumpFor([] { return false; }, 200);
    // Shuts down inside the test, so that an error read only while the connection closes is
    // covered too. Reaching the next line is the whole check.
    ShutdownPlatform();
    SUCCEED() << "still running";
}

// A click on one of the program's windows reaches that window even while
// another of them holds the pointer (SDL's grab for a drag now and then
// outlives the drag, and the X server then hands the next click to the
// dragged window, at a point outside it).
TEST_F(ControlTest, AClickLandsInTheWindowUnderThePointerWhileAnotherHoldsIt) {
    if (HasFatalFailure() || IsSkipped())
        return;
    DialogTemplate otherTemplate = TestTemplate();
    otherTemplate.Caption = "Other Test";
    otherTemplate.X = 400;
    otherTemplate.Y = 200;
    const WindowHandle other =
        CreateDialogFromTemplate(otherTemplate, WindowHandle{}, TestDialogProc, 0);
    ASSERT_TRUE(other);
    ASSERT_TRUE(PumpFor([&] { return !FindWindows(getpid(), "^Other Test$").empty(); }, 5000));
    PumpFor([] { return false; }, 300);

    // The first dialog takes the keyboard focus with a click, and then the
    // pointer, as SDL does for a drag.
    desktop::NativeWindow* native = desktop::FindNative(Dialog);
    ASSERT_TRUE(native && native->Sdl);
    ASSERT_TRUE(RunCommand("xdotool mousemove " + At(Centre(EditId)) + " click 1"));
    ASSERT_TRUE(PumpFor(
        [&] { return SDL_GetKeyboardFocus() == native->Sdl && Heard_("command 102 256"); }, 3000));
    PumpFor([] { return false; }, 300);
    Heard.clear();
    ASSERT_EQ(SDL_CaptureMouse(SDL_TRUE), 0) << SDL_GetError();
    PumpFor([] { return false; }, 100);
    ASSERT_TRUE(SDL_GetWindowFlags(native->Sdl) & SDL_WINDOW_MOUSE_CAPTURE);

    // A press on the other dialog's track left of its thumb, which stands at
    // the right end, pages the value down.
    const WindowHandle track = GetDialogItem(other, TrackbarId);
    TrackbarSetPos(track, 100);
    const Rect r = GetWindowRect(track);
    ASSERT_TRUE(RunCommand("xdotool mousemove " +
                           At(Point{r.Left + r.Width() / 4, (r.Top + r.Bottom) / 2}) + " click 1"));
    const bool paged = PumpFor([&] { return TrackbarGetPos(track) < 100; }, 3000);
    SDL_CaptureMouse(SDL_FALSE);
    EXPECT_TRUE(paged) << "the press was placed in the window holding the pointer";
    EXPECT_LT(TrackbarGetPos(track), 100);
    EXPECT_EQ(TrackbarGetPos(GetDialogItem(Dialog, TrackbarId)), 0);
}

// A move by the window manager reaches the window system.
TEST_F(ControlTest, AMoveByTheWindowManagerMovesTheDialog) {
    if (HasFatalFailure() || IsSkipped())
        return;
    Rect before = GetWindowRect(Dialog);
    Point clientBefore = ClientToScreen(Dialog, Point{0, 0});
    ASSERT_TRUE(RunCommand("xdotool windowmove " + XWindow + " 300 200"));
    // A window manager puts the frame where asked, and the client area inside it.
    std::optional<Geometry> moved;
    EXPECT_TRUE(PumpFor(
        [&] {
            moved = WindowGeometry(XWindow);
            Point client = ClientToScreen(Dialog, Point{0, 0});
            return moved && moved->X >= 300 && moved->Y >= 200 && client.X == moved->X &&
                   client.Y == moved->Y;
        },
        5000))
        << "the client area is at " << ClientToScreen(Dialog, Point{0, 0}).X << ", "
        << ClientToScreen(Dialog, Point{0, 0}).Y;
    ASSERT_TRUE(moved);
    Rect after = GetWindowRect(Dialog);
    EXPECT_EQ(after.Width(), before.Width());
    EXPECT_EQ(after.Height(), before.Height());
    // The wait ended with the client area at moved->X, so both sides are shifts of the same move:
    // a client area going from 10 to 304 requires the window's left edge to move by 294 as well.
    EXPECT_EQ(after.Left - before.Left, moved->X - clientBefore.X);
}

// A letter or a digit pressed alone in a top-level window that takes no
// typed text (the view) reaches it as a key, as the view's T for tapping a
// beat and its digits for presets need; the letter as its capital.
std::vector<WParam> KeysToView;

bool ViewKeyPressed(WindowHandle, WParam virtualKey, WParam keys) {
    if (keys == 0)
        KeysToView.push_back(virtualKey);
    return true;
}

TEST(ViewKeysTest, ALetterOrDigitAloneReachesAWindowThatTakesNoText) {
    if (!RequireDisplay())
        return;
    ASSERT_TRUE(InitializePlatform()) << PlatformStartError();
    RegisterWindowClass(WindowClass{
        .Name = "ViewKeysTestWindow", .Proc = DefaultWindowProc, .KeyPressed = ViewKeyPressed});
    WindowCreateInfo info;
    info.ClassName = "ViewKeysTestWindow";
    info.Text = "View Keys Test";
    info.Style = WS_POPUP | WS_CAPTION | WS_VISIBLE;
    info.X = 40;
    info.Y = 40;
    info.Width = 120;
    info.Height = 80;
    const WindowHandle view = CreateWindowObject(info);
    ASSERT_TRUE(view);
    ASSERT_TRUE(PumpFor([] { return !FindWindows(getpid(), "^View Keys Test$").empty(); }, 5000));
    const std::string xWindow = FindWindows(getpid(), "^View Keys Test$").front();
    PumpFor([] { return false; }, 300);
    SetFocus(view);
    KeysToView.clear();
    ASSERT_TRUE(RunCommand("xdotool windowfocus --sync " + xWindow + " key t key 5"));
    EXPECT_TRUE(PumpFor([] { return KeysToView.size() >= 2; }, 3000));
    EXPECT_EQ(KeysToView, (std::vector<WParam>{'T', '5'}));
    ShutdownPlatform();
}

// An OpenGL context handle from an earlier start names nothing after the
// next, as no other handle of the window system does: a program that keeps
// its old handle must not draw into a context it never made.
TEST(GlContextTest, AHandleFromAnEarlierStartNamesNoContext) {
    if (!RequireDisplay())
        return;
    auto contextOnNewWindow = [](WindowHandle& window) {
        RegisterWindowClass(WindowClass{.Name = "GlContextTestWindow", .Proc = DefaultWindowProc});
        WindowCreateInfo info;
        info.ClassName = "GlContextTestWindow";
        info.Style = WS_POPUP;
        info.Width = 32;
        info.Height = 32;
        window = CreateWindowObject(info);
        PixelFormatRequest request{.Flags =
                                       PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER};
        const int format = ChoosePixelFormat(window, request);
        EXPECT_TRUE(SetPixelFormat(window, format, request));
        return CreateGlContext(window);
    };
    ASSERT_TRUE(InitializePlatform()) << PlatformStartError();
    WindowHandle first{};
    const GlContextHandle earlier = contextOnNewWindow(first);
    ASSERT_NE(earlier, 0u);
    ShutdownPlatform();

    ASSERT_TRUE(InitializePlatform()) << PlatformStartError();
    WindowHandle second{};
    const GlContextHandle later = contextOnNewWindow(second);
    ASSERT_NE(later, 0u);
    EXPECT_NE(later, earlier);
    EXPECT_FALSE(MakeGlContextCurrent(second, earlier));
    EXPECT_TRUE(MakeGlContextCurrent(second, later));
    ShutdownPlatform();
}

} // namespace
} // namespace desktop_tests
