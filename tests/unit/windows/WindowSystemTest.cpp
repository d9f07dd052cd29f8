// The window system's core: the loop's order, cross-thread messages, dialogs,
// modal operations and mouse routing, driven through the user-input functions.
#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/Menu.h"
#include "platform/Messages.h"
#include "platform/UserInput.h"
#include "platform/Window.h"
#include "platform/headless/Headless.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace platform;

namespace {

// Each test drives the window system on the UI thread and then compares what the test procedures
// wrote to shared globals with what it expects. RecordingProc and RecordingDialogProc append to
// Log while messages are being dispatched, so its order is the order of delivery. An entry does
// not say which window received it, so a test clears Log just before the step it wants to observe.
// Modal calls block until they are answered, so their answers or steps are queued beforehand and
// run inside the call. Other threads only write to locals of the test, which are compared after
// the join.
struct Seen {
    Message Id;
    WParam W;
    LParam L;
};

// What the test windows and dialogs were sent, in order.
std::vector<Seen> Log;
// Kept apart from Log, so a test can clear Log halfway and still compare paint counts from before
// and after.
int PaintsSeen = 0;

// Logged messages return 0 here and never reach DefaultWindowProc, so a test sees them without any
// default reaction to them. Adding a message to the list therefore also takes away its default
// handling.
LResult RecordingProc(WindowHandle window, Message message, WParam wParam, LParam lParam) {
    switch (message) {
    case WM_PAINT: {
        ++PaintsSeen;
        Log.push_back({message, wParam, lParam});
        // The window is invalidated again only after the BeginPaint and EndPaint pair is complete,
        // so the request belongs to the next paint and not to the one being finished. This keeps a
        // paint pending for as long as the window exists.
        PaintInfo paint = BeginPaint(window);
        EndPaint(window, paint);
        // Paints itself again and again, as the main view does.
        InvalidateWindow(window, false);
        return 0;
    }
    case WM_USER + 1:
    case WM_COMMAND:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
    case WM_SIZE:
    case WM_CONTEXTMENU:
        Log.push_back({message, wParam, lParam});
        return 0;
    default:
        return DefaultWindowProc(window, message, wParam, lParam);
    }
}

// The 1 for WM_INITDIALOG accepts the focus the dialog offers in wParam; the 0 for everything
// else, logged or not, leaves the message to the dialog's own handling.
LResult RecordingDialogProc(WindowHandle dialog, Message message, WParam wParam, LParam lParam) {
    switch (message) {
    case WM_INITDIALOG:
    case WM_COMMAND:
    case WM_LBUTTONDOWN:
    case WM_CONTEXTMENU:
        Log.push_back({message, wParam, lParam});
        return message == WM_INITDIALOG ? 1 : 0;
    default:
        return 0;
    }
}

// Each test gets a freshly started window system. Some tests shut it down themselves, so the
// shutdown in TearDown must also work when there is nothing left to shut down.
class WindowSystemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(InitializePlatform());
        Log.clear();
        PaintsSeen = 0;
        // Each start begins with the built-in classes only.
        ASSERT_TRUE(RegisterWindowClass(WindowClass{.Name = "TestWindow", .Proc = RecordingProc}));
    }
    void TearDown() override { ShutdownPlatform(); }

    // The style has no WS_VISIBLE, so the window is created hidden and then shown in a separate
    // step. Whatever these two steps log stays in Log, which is why tests that look at exact
    // entries clear it afterwards.
    WindowHandle MakeWindow(int x = 100, int y = 100, int width = 300, int height = 300,
                            std::uint32_t exStyle = WS_EX_CLIENTEDGE) {
        WindowCreateInfo info;
        info.ExStyle = exStyle;
        info.ClassName = "TestWindow";
        info.Text = "Test";
        info.Style = WS_OVERLAPPEDWINDOW;
        info.X = x;
        info.Y = y;
        info.Width = width;
        info.Height = height;
        WindowHandle w = CreateWindowObject(info);
        ShowWindow(w, SW_SHOW);
        return w;
    }

    static int CountOf(Message id) {
        int n = 0;
        for (const Seen& s : Log)
            n += s.Id == id;
        return n;
    }
};

// One shared, constant template in dialog units. Control 1001 is the first with WS_TABSTOP and so
// the one that gets the focus, while the frame static 1026 has neither a tab stop nor a notify
// style. A test that needs a variation copies the template and changes the copy.
const DialogTemplate& PadDialog() {
    static const DialogTemplate t{
        200,
        "Pad",
        WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT | DS_ABSALIGN | WS_VISIBLE,
        0,
        10,
        10,
        120,
        80,
        8,
        "MS Sans Serif",
        {
            {StaticClass, 1026, "", 10, 10, 40, 40, SS_BLACKFRAME | SS_SUNKEN, 0},
            {EditClass, 1001, "", 60, 10, 25, 12, WS_TABSTOP | ES_AUTOHSCROLL, 0},
            {ButtonClass, 1013, "New", 60, 30, 35, 15, WS_TABSTOP, 0},
        }};
    return t;
}

TEST_F(WindowSystemTest, SelfInvalidatingWindowPaintsOverAndOverYetInputComesFirst) {
    WindowHandle w = MakeWindow();
    InvalidateWindow(w, false);
    // Every pump handles one paint, and that paint asks for the next, so five pumps give exactly
    // five paints and the loop never turns idle.
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(PumpMessage(false), PumpResult::Handled);
    EXPECT_EQ(PaintsSeen, 5);

    // A message posted between two frames, and a click, are handled before the
    // next paint.
    Log.clear();
    // The fifth paint has left the window invalid, so a paint and this message are both waiting.
    // One pump must take the posted message and leave the paint, hence the single entry in Log.
    PostMessage(w, WM_USER + 1, 7, 0);
    ASSERT_EQ(PumpMessage(false), PumpResult::Handled);
    ASSERT_EQ(Log.size(), 1u);
    EXPECT_EQ(Log[0].Id, WM_USER + 1u);

    Log.clear();
    Point inside = ClientToScreen(w, Point{10, 10});
    // The click is delivered inside this call: both button messages are in Log before the loop is
    // pumped again. The paint that was waiting all along comes with the next pump.
    ClickAt(inside);
    ASSERT_GE(Log.size(), 2u);
    EXPECT_EQ(Log[0].Id, WM_LBUTTONDOWN);
    EXPECT_EQ(Log[1].Id, WM_LBUTTONUP);
    ASSERT_EQ(PumpMessage(false), PumpResult::Handled);
    EXPECT_EQ(Log.back().Id, WM_PAINT);
}

TEST_F(WindowSystemTest, QuitEndsTheLoopWithItsCodeAfterPostedMessages) {
    WindowHandle w = MakeWindow();
    PostMessage(w, WM_USER + 1, 0, 0);
    // The quit is reported only once the posted messages are used up, so the first pump still
    // handles WM_USER + 1 and the second returns Quit.
    PostQuitMessage(3);
    EXPECT_EQ(PumpMessage(false), PumpResult::Handled);
    EXPECT_EQ(PumpMessage(false), PumpResult::Quit);
    EXPECT_EQ(QuitCode(), 3);
    EXPECT_EQ(CountOf(WM_USER + 1), 1);
}

TEST_F(WindowSystemTest, FrameAndClientRectangles) {
    // An overlapped window with a client edge, 300 x 300 outside.
    WindowHandle w = MakeWindow(50, 60, 300, 300);
    Rect client = GetClientRect(w);
    // Frame and client edge together take 300 - 292 = 8 pixels of the width and 300 - 266 = 34 of
    // the height, the caption being part of the latter.
    EXPECT_EQ(client.Width(), 292);
    EXPECT_EQ(client.Height(), 266);
    EXPECT_EQ(GetWindowRect(w), (Rect{50, 60, 350, 360}));
    // The size given here is the client area's, not the outer frame's. WM_SIZE carries it with the
    // width in the low word and the height in the high word: 400 + 200 * 65536 = 13107600.
    ResizeClientByUser(w, 400, 200);
    EXPECT_EQ(GetClientRect(w), (Rect{0, 0, 400, 200}));
    ASSERT_FALSE(Log.empty());
    EXPECT_EQ(Log.back().Id, WM_SIZE);
    EXPECT_EQ(Log.back().L, MakeLParam(400, 200));

    // A minimized window has an empty client area, yet it must remember its size: restoring brings
    // back the 400 x 200 set by the user and not the size it was created with.
    MinimizeWindowByUser(w);
    EXPECT_EQ(GetClientRect(w), (Rect{}));
    EXPECT_EQ(Log.back().W, SIZE_MINIMIZED);
    EXPECT_EQ(Log.back().L, MakeLParam(0, 0));
    RestoreWindowByUser(w);
    EXPECT_EQ(GetClientRect(w), (Rect{0, 0, 400, 200}));
}

TEST_F(WindowSystemTest, TextSetFromAnotherThreadArrivesOnTheUiThread) {
    WindowHandle w = MakeWindow();
    std::atomic<bool> answered{false};
    LResult length = -1;
    std::thread other([&] {
        // Setting the text does not wait for the UI thread, but the send after it does. The length
        // of 3 then shows that the text was in place before the send was answered, since the
        // window's first text, "Test", would give 4.
        SetWindowText(w, "440");
        // A cross-thread send waits for the UI thread's answer.
        length = SendMessage(w, WM_GETTEXTLENGTH, 0, 0);
        answered = true;
    });
    // Pump for at most five seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    bool arrived = false;
    while (!arrived && std::chrono::steady_clock::now() < deadline) {
        // Sleeping only when there was nothing to do lets the other thread run without slowing
        // down the messages that are already waiting.
        if (PumpMessage(false) == PumpResult::Idle)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        arrived = answered;
    }
    if (!arrived)
        ShutdownPlatform(); // lets the waiting sender give up, so join cannot hang
    // The join comes before the assertion that may leave the test: destroying a thread object that
    // is still joinable would end the whole test program. It also makes reading length from this
    // thread well defined.
    other.join();
    ASSERT_TRUE(arrived);
    EXPECT_EQ(GetWindowText(w), "440");
    EXPECT_EQ(length, 3);
}

// A device thread blocked in a send while the program ends gets 0 and goes on,
// so stopping it cannot deadlock.
TEST_F(WindowSystemTest, SendFromAnotherThreadGivesUpAtShutdown) {
    WindowHandle w = MakeWindow();
    std::atomic<bool> sending{false};
    std::atomic<bool> answered{false};
    // Starts at -1, so the 0 checked below must have come from SendMessage itself. A real answer
    // would be 4, the length of "Test".
    LResult length = -1;
    std::thread other([&] {
        sending = true;
        length = SendMessage(w, WM_GETTEXTLENGTH, 0, 0);
        answered = true;
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!sending && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Time for the send to be queued; the UI thread never pumps it.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The shutdown has to come before the join. Nobody pumps messages in this test, so the sender
    // would wait for its answer and the join for the sender.
    ShutdownPlatform();
    other.join();
    EXPECT_TRUE(answered);
    EXPECT_EQ(length, 0);
}

TEST_F(WindowSystemTest, DialogGetsFocusControlAndParameterInInitDialog) {
    WindowHandle dialog =
        CreateDialogFromTemplate(PadDialog(), WindowHandle{}, RecordingDialogProc, 1234);
    ASSERT_TRUE(dialog);
    ASSERT_FALSE(Log.empty());
    EXPECT_EQ(Log[0].Id, WM_INITDIALOG);
    // At WM_INITDIALOG wParam names the control about to get the focus, and lParam is the value
    // passed at creation, unchanged.
    EXPECT_EQ(HandleFromParam(Log[0].W), GetDialogItem(dialog, 1001));
    EXPECT_EQ(Log[0].L, 1234);
    EXPECT_TRUE(IsWindowVisible(dialog));
    // Dialog units: 8-point base units 6 x 13.
    Rect pad = GetWindowRect(GetDialogItem(dialog, 1026));
    // Horizontal units are quarters of the base width and vertical ones eighths of the base
    // height, so 40 x 40 units become 40 * 6 / 4 = 60 by 40 * 13 / 8 = 65 pixels.
    EXPECT_EQ(pad.Width(), 60);
    EXPECT_EQ(pad.Height(), 65);
    EXPECT_EQ(GetFocus(), GetDialogItem(dialog, 1001));
}

TEST_F(WindowSystemTest, ClickOnAFrameStaticReachesTheDialogAndCaptureFollowsTheMouse) {
    WindowHandle dialog =
        CreateDialogFromTemplate(PadDialog(), WindowHandle{}, RecordingDialogProc, 0);
    Rect pad = GetWindowRect(GetDialogItem(dialog, 1026));
    Log.clear();
    // The centre of the static in screen coordinates. The static lets the press through, so it is
    // the dialog's procedure that logs it.
    Point centre{(pad.Left + pad.Right) / 2, (pad.Top + pad.Bottom) / 2};
    MouseDown(centre, MouseButton::Left);
    ASSERT_EQ(CountOf(WM_LBUTTONDOWN), 1);
    EXPECT_EQ(GetCursorPos(), centre);
    MouseUp(centre, MouseButton::Left);

    // A right click on a control reaches its dialog as WM_CONTEXTMENU naming it.
    Log.clear();
    WindowHandle edit = GetDialogItem(dialog, 1001);
    RightClickControl(edit);
    ASSERT_EQ(CountOf(WM_CONTEXTMENU), 1);
    EXPECT_EQ(HandleFromParam(Log.back().W), edit);
}

TEST_F(WindowSystemTest, CapturedWindowGetsMovesOutsideItself) {
    WindowHandle w = MakeWindow();
    SetCapture(w);
    Log.clear();
    // The window starts at 100, 100, so this point lies outside it and only the capture can bring
    // the move there. The client coordinates are negative, and MakeLParam keeps the low 16 bits of
    // each.
    MouseMoveTo(Point{5, 5}, MK_CONTROL);
    ASSERT_EQ(CountOf(WM_MOUSEMOVE), 1);
    Point client = ScreenToClient(w, Point{5, 5});
    EXPECT_EQ(Log.back().L, MakeLParam(client.X, client.Y));
    EXPECT_EQ(Log.back().W & MK_CONTROL, MK_CONTROL);
    ReleaseCapture();
}

TEST_F(WindowSystemTest, PopupMenuPostsTheChosenCommandEvenForIdZero) {
    WindowHandle w = MakeWindow();
    MenuHandle menu = CreatePopupMenu();
    AppendMenuItem(menu, MF_STRING, 70, "Sine Curve");
    // The separator has id 0 too and stands before the real item with that id, so choosing 0 must
    // still post a command.
    AppendMenuItem(menu, MF_SEPARATOR, 0, "");
    AppendMenuItem(menu, MF_STRING, 0, "Surface");

    struct Case {
        std::function<void()> Script;
        bool Posted;
        int Id;
    };
    std::vector<Case> cases = {
        {[] { QueueMenuChoice(70); }, true, 70},
        {[] { QueueMenuChoice(0); }, true, 0},
        {[] { QueueMenuDismiss(); }, false, 0},
        // Nothing queued: the headless machine dismisses it by itself.
        {[] {}, false, 0},
    };
    for (const Case& c : cases) {
        Log.clear();
        // Queued before the menu opens, because TrackPopupMenu returns only after a choice or a
        // dismissal. Its result tells whether something was chosen and not which id, as otherwise
        // id 0 would look like a dismissal.
        c.Script();
        int result = TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_LEFTBUTTON, 10, 10, w);
        EXPECT_EQ(result != 0, c.Posted);
        // The choice arrives as a posted WM_COMMAND with a zero notification code.
        for (int i = 0; i < 3; ++i)
            PumpMessage(false);
        ASSERT_EQ(CountOf(WM_COMMAND), c.Posted ? 1 : 0);
        if (c.Posted) {
            auto it = std::find_if(Log.begin(), Log.end(),
                                   [](const Seen& s) { return s.Id == WM_COMMAND; });
            EXPECT_EQ(it->W, MakeWParam(c.Id, 0));
        }
    }
    DestroyMenu(menu);
}

TEST_F(WindowSystemTest, MessageBoxAnswersWithTheButtonPressed) {
    struct Case {
        std::uint32_t Flags;
        int Answer;
        int Expected;
    };
    for (Case c : {Case{MB_OK, IDOK, IDOK}, Case{MB_OKCANCEL, IDCANCEL, IDCANCEL},
                   Case{MB_YESNO | MB_ICONQUESTION, IDNO, IDNO}}) {
        // The answer waits in the script until the box runs its own loop inside ShowMessageBox,
        // which takes one step per box. Queued after the call it would come too late.
        QueueMessageBoxAnswer(c.Answer);
        EXPECT_EQ(ShowMessageBox(WindowHandle{}, "Could not load file", "", c.Flags), c.Expected);
        EXPECT_FALSE(IsModalOpen());
    }
    auto shown = headless::ShownMessageBoxes();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].Text, "Could not load file");
    EXPECT_EQ(shown[2].Flags, MB_YESNO | MB_ICONQUESTION);
}

// A button's letter answers the box by itself or with Alt; a letter no
// button marks answers nothing, and the box then waits for a press. The
// message's own ampersand marks no letter, or N would be shared with No.
TEST_F(WindowSystemTest, MessageBoxAnswersItsButtonsLetters) {
    struct Case {
        const char* Name;
        std::uint32_t Flags;
        std::function<void()> Press;
        int Expected;
    };
    const Case cases[] = {
        {"typed y", MB_YESNO, [] { TypeIntoFocus("y"); }, IDYES},
        {"typed capital N", MB_YESNO, [] { TypeIntoFocus("N"); }, IDNO},
        {"the key N alone", MB_YESNOCANCEL, [] { PressKey('N'); }, IDNO},
        {"Alt+Y", MB_YESNOCANCEL, [] { PressKey('Y', MK_ALT); }, IDYES},
        {"Alt+N", MB_YESNO | MB_ICONQUESTION, [] { PressKey('N', MK_ALT); }, IDNO},
        {"Cancel marks no letter", MB_YESNOCANCEL, [] { TypeIntoFocus("c"); }, 0},
        {"Ctrl+Y is no mnemonic", MB_YESNO, [] { PressKey('Y', MK_CONTROL); }, 0},
    };
    // The last button, pressed when the letter answered nothing.
    auto Fallback = [](std::uint32_t flags) {
        // Each set of buttons needs an answer it really has: Yes/No has no Cancel, so No is used
        // there, and Cancel for the other set.
        return (flags & MB_TYPEMASK) == MB_YESNO ? IDNO : IDCANCEL;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        bool stillOpen = false;
        // The step runs while ShowMessageBox below is still on the stack, so capturing the loop's
        // locals by reference is fine. The box is looked up before the press, since an answered
        // box no longer holds the focus.
        QueueModalStep([&] {
            // The box's first button has the focus; the box hides when answered.
            WindowHandle box = GetParent(GetFocus());
            c.Press();
            stillOpen = IsWindowVisible(box);
            if (stillOpen)
                AnswerMessageBox(Fallback(c.Flags));
        });
        int answer = ShowMessageBox(WindowHandle{}, "Replace a&n old file?", "", c.Flags);
        // An expected 0 stands for a press that answers nothing. The box must then still be
        // visible, and the call returns the fallback: for "c" with Yes/No/Cancel that is IDCANCEL,
        // from the button and not from the letter.
        EXPECT_EQ(stillOpen, c.Expected == 0);
        EXPECT_EQ(answer, c.Expected == 0 ? Fallback(c.Flags) : c.Expected);
    }
}

// However much text, a box stays on its screen with its buttons below the
// text: long lines are wrapped, then cut with "...", each line no wider and
// the lines no taller than the text's own control.
TEST_F(WindowSystemTest, AMessageBoxOfAnyTextStaysWithinTheScreen) {
    std::string words;
    for (int i = 0; i < 20000; ++i)
        words += "word" + std::to_string(i) + " ";
    std::string lines;
    for (int i = 0; i < 5000; ++i)
        lines += "line " + std::to_string(i) + "\n";
    struct Case {
        const char* Name;
        int ScreenWidth;
        int ScreenHeight;
        std::string Text;
        std::uint32_t Flags;
    };
    const Case cases[] = {
        {"one line without a space", 1920, 1080, std::string(100000, 'x'), MB_OK},
        {"thousands of short lines", 1024, 768, lines, MB_OKCANCEL | MB_ICONWARNING},
        {"words on a small screen", 640, 480, words, MB_YESNOCANCEL | MB_ICONQUESTION},
        {"a screen narrower than three buttons", 240, 200, words, MB_YESNOCANCEL},
    };
    auto within = [](const Rect& inner, const Rect& outer) {
        // Touching edges count as inside, so a box exactly as large as the screen passes.
        return inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Right <= outer.Right &&
               inner.Bottom <= outer.Bottom;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        headless::SetScreenSize(c.ScreenWidth, c.ScreenHeight);
        Rect box{};
        Rect text{};
        std::string shown;
        std::vector<Rect> buttons;
        // Everything is measured while the box is open and before the answer closes it; the checks
        // after the call work on these copies.
        QueueModalStep([&] {
            const WindowHandle shownBox = GetParent(GetFocus());
            box = GetWindowRect(shownBox);
            for (WindowHandle child : GetChildren(shownBox)) {
                // The child with this id is taken for the text and any other child for a button,
                // so a further kind of child with its own id would have to pass the button checks
                // below.
                if (GetControlId(child) == 0xFFFF) {
                    text = GetWindowRect(child);
                    shown = GetWindowText(child);
                } else {
                    buttons.push_back(GetWindowRect(child));
                }
            }
            AnswerMessageBox((c.Flags & MB_TYPEMASK) == MB_YESNOCANCEL ? IDYES : IDOK);
        });
        ShowMessageBox(WindowHandle{}, c.Text, "Much", c.Flags);
        EXPECT_TRUE(within(box, Rect{0, 0, c.ScreenWidth, c.ScreenHeight}))
            << box.Left << "," << box.Top << " " << box.Width() << "x" << box.Height();
        EXPECT_TRUE(within(text, box));
        EXPECT_FALSE(buttons.empty());
        for (const Rect& button : buttons) {
            EXPECT_TRUE(within(button, box));
            EXPECT_GE(button.Top, text.Bottom);
            EXPECT_GT(button.Width(), 0);
        }
        // Every shown line fits the control at the box's measure of a
        // character (4 dialog units) and a line (8).
        std::size_t count = 0;
        std::size_t at = 0;
        for (;;) {
            // Walks the shown text line by line. For "ab\n..." the first round finds the break at
            // 2 and takes "ab", the second starts at 3, finds none, takes "..." and stops with a
            // count of 2. Without a break the length passed to substr is far too large, which
            // substr cuts to the end of the text.
            const std::size_t end = shown.find('\n', at);
            const std::string line = shown.substr(at, end - at);
            ++count;
            EXPECT_LE(DialogUnitsToPixelsX(4 * static_cast<int>(line.size())), text.Width())
                << line;
            if (end == std::string::npos)
                break;
            at = end + 1;
        }
        EXPECT_LE(static_cast<int>(count) * DialogUnitsToPixelsY(8), text.Height());
        // At least one line of real text must stand above the closing "...".
        EXPECT_GT(count, 1u);
        // It starts as the text does and says that the rest was cut.
        EXPECT_EQ(c.Text.compare(0, 4, shown, 0, 4), 0) << shown.substr(0, 40);
        EXPECT_EQ(shown.substr(shown.size() - 4), "\n...");
        // The record keeps the full text the caller passed, although the box shows a shortened
        // one.
        EXPECT_EQ(headless::ShownMessageBoxes().back().Text, c.Text);
    }
}

TEST_F(WindowSystemTest, ModalDialogDisablesItsOwnerAndTheViewKeepsPainting) {
    WindowHandle w = MakeWindow();
    InvalidateWindow(w, false);
    int paintsInside = 0;
    bool ownerWasDisabled = false;
    QueueModalStep([&] {
        ownerWasDisabled = !IsWindowEnabled(w);
        int before = PaintsSeen;
        // Pumping inside the step shows that a disabled owner still gets its paints: being
        // disabled shuts out input, not WM_PAINT.
        for (int i = 0; i < 5; ++i)
            PumpMessage(false);
        paintsInside = PaintsSeen - before;
        AnswerMessageBox(IDOK);
    });
    ShowMessageBox(w, "text", "caption", MB_OK | MB_ICONERROR);
    EXPECT_TRUE(ownerWasDisabled);
    EXPECT_GT(paintsInside, 0);
    EXPECT_TRUE(IsWindowEnabled(w));
}

LResult EndsAtOnceProc(WindowHandle dialog, Message message, WParam wParam, LParam lParam) {
    if (message == WM_INITDIALOG)
        EndDialog(dialog, 7);
    return 0;
}

// A modal dialog that ends in its WM_INITDIALOG never runs its loop, so the
// script's step stays for the modal that does.
TEST_F(WindowSystemTest, ModalThatEndsBeforeItsLoopLeavesTheScriptedStep) {
    // A copy, so that hiding the dialog does not change the template the other tests share.
    DialogTemplate t = PadDialog();
    t.Style &= ~WS_VISIBLE;
    QueueMessageBoxAnswer(IDCANCEL);
    EXPECT_EQ(RunModalDialog(t, WindowHandle{}, EndsAtOnceProc, 0), 7);
    // Ordinary pumping outside a modal must not use up the step either. The message box below then
    // takes it and returns IDCANCEL.
    for (int i = 0; i < 3; ++i)
        PumpMessage(false);
    EXPECT_TRUE(HasQueuedModalSteps());
    EXPECT_EQ(ShowMessageBox(WindowHandle{}, "text", "", MB_OKCANCEL), IDCANCEL);
}

TEST_F(WindowSystemTest, OwnedWindowsStayAboveTheirOwner) {
    WindowHandle owner = MakeWindow(0, 0);
    WindowHandle page = CreateDialogFromTemplate(PadDialog(), owner, RecordingDialogProc, 0);
    WindowHandle other = MakeWindow(400, 0);
    // The other window was created last and lies in front until here. Raising the owner has to
    // lift its page along and keep it on top, giving page, owner, other from front to back. The
    // two flags make the zeros for position and size count for nothing.
    SetWindowPos(owner, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    std::vector<WindowHandle> z = GetTopLevelWindows();
    ASSERT_GE(z.size(), 3u);
    EXPECT_EQ(z[0], page);
    EXPECT_EQ(z[1], owner);
    EXPECT_EQ(z[2], other);
    // Destroying the owner takes the owned window along.
    DestroyWindowObject(owner);
    EXPECT_FALSE(IsWindow(page));
    EXPECT_TRUE(IsWindow(other));
}

TEST_F(WindowSystemTest, EndDialogHidesAModelessDialog) {
    WindowHandle dialog =
        CreateDialogFromTemplate(PadDialog(), WindowHandle{}, RecordingDialogProc, 0);
    EndDialog(dialog, 0);
    // Ending a modeless dialog only hides it; the handle stays valid until the window is
    // destroyed.
    EXPECT_TRUE(IsWindow(dialog));
    EXPECT_FALSE(IsWindowVisible(dialog));
}

} // namespace

namespace {

TEST_F(WindowSystemTest, DestroyingADialogTakesTheFocusAwayWithItsMessages) {
    WindowHandle dialog =
        CreateDialogFromTemplate(PadDialog(), WindowHandle{}, RecordingDialogProc, 0);
    WindowHandle edit = GetDialogItem(dialog, 1001);
    FocusControl(edit);
    ASSERT_EQ(GetFocus(), edit);
    Log.clear();
    // The edit loses the focus while its dialog can still receive messages, so the dialog hears of
    // it as WM_COMMAND with the control's id in the low word and EN_KILLFOCUS in the high word.
    DestroyWindowObject(dialog);
    EXPECT_EQ(GetFocus(), WindowHandle{});
    bool killFocus = std::any_of(Log.begin(), Log.end(), [](const Seen& s) {
        return s.Id == WM_COMMAND && s.W == MakeWParam(1001, EN_KILLFOCUS);
    });
    EXPECT_TRUE(killFocus);
}

} // namespace

namespace {

// A class says how the window system treats its windows: this one lets the
// mouse through unless its style has bit 0, and halves the height asked for.
LResult GlassProc(WindowHandle window, Message message, WParam wParam, LParam lParam) {
    return DefaultWindowProc(window, message, wParam, lParam);
}

TEST_F(WindowSystemTest, AClassDecidesClickThroughAndTheHeightItsWindowsGet) {
    ASSERT_TRUE(RegisterWindowClass(WindowClass{
        .Name = "Glass",
        .Proc = GlassProc,
        .PassesMouseThrough = [](std::uint32_t style) { return (style & 1u) == 0; },
        .CreatedHeight = [](int height) { return height / 2; },
    }));
    WindowHandle parent = MakeWindow(100, 100, 300, 300);
    auto child = [&](const std::string& className, std::uint32_t style, int x, int height) {
        WindowCreateInfo info;
        info.ClassName = className;
        info.Style = WS_CHILD | WS_VISIBLE | style;
        info.X = x;
        info.Y = 10;
        info.Width = 40;
        info.Height = height;
        info.Parent = parent;
        return CreateWindowObject(info);
    };
    // Same size and procedure as the next one; only style bit 0 differs. The 40 asked for becomes
    // 40 / 2 = 20. The children start at 10, 60 and 110 and are 40 wide, so none covers another's
    // centre.
    WindowHandle clear = child("Glass", 0, 10, 40);
    WindowHandle solid = child("Glass", 1, 60, 40);
    // The 200 asked for includes the list that drops down; the closed control gets the height of
    // its one line only.
    WindowHandle combo = child(std::string(ComboBoxClass), CBS_DROPDOWNLIST, 110, 200);
    EXPECT_EQ(GetWindowRect(clear).Height(), 20);
    EXPECT_EQ(GetWindowRect(combo).Height(), DialogUnitsToPixelsY(14)) << "one line high";

    auto centre = [](WindowHandle w) {
        Rect r = GetWindowRect(w);
        return Point{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    };
    EXPECT_EQ(WindowFromPoint(centre(clear)), parent);
    EXPECT_EQ(WindowFromPoint(centre(solid)), solid);
}

// What the keyboard brought to the windows of the test's classes, in order.
struct Heard {
    WindowHandle Window{};
    std::string What;
};
// The fixture does not clear this list, so the test using it does so first.
std::vector<Heard> KeyboardHeard;

// Both classes of the test share this procedure. It records keys and characters that arrive as
// plain messages, and since the expected list holds none, a single one of them makes the test
// fail.
LResult KeyboardProc(WindowHandle window, Message message, WParam wParam, LParam lParam) {
    if (message == WM_KEYDOWN || message == WM_CHAR)
        KeyboardHeard.push_back({window, message == WM_KEYDOWN ? "WM_KEYDOWN" : "WM_CHAR"});
    return DefaultWindowProc(window, message, wParam, lParam);
}

// The keyboard reaches the focused window through its class's hooks: keys
// with their modifiers, typed text and the arrival by Tab. A class without
// hooks hears nothing of them, not even as messages.
TEST_F(WindowSystemTest, TheFocusedWindowsClassHooksGetTheKeyboardAndAClassWithoutNone) {
    KeyboardHeard.clear();
    ASSERT_TRUE(RegisterWindowClass(WindowClass{
        .Name = "Keyed",
        .Proc = KeyboardProc,
        .KeyPressed =
            [](WindowHandle window, WParam key, WParam keys) {
                KeyboardHeard.push_back(
                    {window, "key " + std::to_string(key) + " keys " + std::to_string(keys)});
                return true;
            },
        .TextTyped =
            [](WindowHandle window, std::string_view text) {
                KeyboardHeard.push_back({window, "text " + std::string(text)});
            },
        .FocusedByTab =
            [](WindowHandle window) {
                KeyboardHeard.push_back({window, "tab"});
            },
    }));
    ASSERT_TRUE(RegisterWindowClass(WindowClass{.Name = "Deaf", .Proc = KeyboardProc}));
    WindowHandle parent = MakeWindow();
    auto child = [&](const char* className, int x) {
        WindowCreateInfo info;
        info.ClassName = className;
        info.Style = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
        info.X = x;
        info.Width = 40;
        info.Height = 20;
        info.Parent = parent;
        return CreateWindowObject(info);
    };
    WindowHandle keyed = child("Keyed", 10);
    WindowHandle deaf = child("Deaf", 60);

    FocusControl(keyed);
    PressKey(VK_LEFT, MK_SHIFT);
    // Two characters in three bytes of UTF-8. The hook gets them in one call, so they make one
    // entry and not one per character or byte.
    TypeIntoFocus("h\xC3\xA9");
    FocusControl(deaf);
    PressKey(VK_LEFT);
    PressKey(VK_RETURN);
    TypeIntoFocus("x");
    // From the last tab stop Tab wraps round to the first, which makes the single "tab" entry.
    // Focusing the same window directly above made none, and the next Tab goes to the class
    // without hooks and adds nothing.
    PressTab(parent);
    ASSERT_EQ(GetFocus(), keyed);
    PressTab(parent);
    ASSERT_EQ(GetFocus(), deaf);

    const std::string left = "key " + std::to_string(VK_LEFT);
    const std::vector<std::string> expected = {left + " keys " + std::to_string(MK_SHIFT),
                                               "text h\xC3\xA9", "tab"};
    std::vector<std::string> heard;
    for (const Heard& h : KeyboardHeard) {
        EXPECT_EQ(h.Window, keyed) << h.What;
        heard.push_back(h.What);
    }
    EXPECT_EQ(heard, expected);
}

// What one start registered, queued or made is gone after a shutdown: a test
// binary runs all its cases in one process, each from the same start.
TEST_F(WindowSystemTest, ShutdownForgetsClassesMenusAndScriptedSteps) {
    ASSERT_TRUE(RegisterWindowClass(WindowClass{.Name = "Once", .Proc = GlassProc}));
    MenuHandle menu = CreatePopupMenu();
    QueueMessageBoxAnswer(IDNO);
    ShutdownPlatform();
    ASSERT_TRUE(InitializePlatform());

    EXPECT_TRUE(RegisterWindowClass(WindowClass{.Name = "Once", .Proc = RecordingProc}))
        << "the name is free again, for another procedure";
    EXPECT_FALSE(IsMenu(menu));
    // The numbering goes on across the shutdown, so a handle kept from the earlier start cannot
    // turn out to name a new menu.
    EXPECT_EQ(CreatePopupMenu(), menu + 1) << "handles are not reused";
    // Had the queued IDNO survived the shutdown, this box would have returned it instead of its
    // first button, Yes.
    EXPECT_EQ(ShowMessageBox(WindowHandle{}, "Sure?", "", MB_YESNO), IDYES)
        << "the old script's answer is gone; the virtual user presses the first button";
    WindowCreateInfo info;
    info.ClassName = std::string(ButtonClass);
    info.Text = "Built in";
    EXPECT_TRUE(CreateWindowObject(info)) << "the built-in classes are back";
}

} // namespace
