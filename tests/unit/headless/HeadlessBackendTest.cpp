// The headless backend as the program sees it: real OpenGL frames read back,
// modal operations that answer themselves, and the machine settings tests use.
#include "formats/Picture.h"
#include "platform/Clipboard.h"
#include "platform/Dialog.h"
#include "platform/FileDialog.h"
#include "platform/Gl.h"
#include "platform/Menu.h"
#include "platform/Messages.h"
#include "platform/Sound.h"
#include "platform/UserInput.h"
#include "platform/Window.h"
#include "platform/headless/Headless.h"

#include <GL/gl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

using namespace platform;
using formats::BitmapError;
using formats::ClipboardPicture;
using formats::DecodedBitmap;
using formats::MaxBitmapSide;
using testing::ElementsAre;

namespace {

// Drives the platform through its headless backend and checks what comes back: rendered frames as
// pixels, modal operations that end without a user, and the records kept of message boxes, tones
// and swaps. One fixture starts the platform and registers a window class, whose procedure here
// hands each message to the default one. A frame needs a window with a current GL context, then
// drawing, then a swap. The headless setters change state that the tests of a process share, and
// the shutdown after each test returns it to its defaults.
LResult PlainProc(WindowHandle window, Message message, WParam wParam, LParam lParam) {
    return DefaultWindowProc(window, message, wParam, lParam);
}

class HeadlessTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(InitializePlatform());
        // MakeWindow asks for this class by name, so it must be registered first. A test that
        // restarts the platform and then makes a window registers it again.
        RegisterWindowClass(WindowClass{.Name = "HeadlessTestWindow", .Proc = PlainProc});
    }
    void TearDown() override { ShutdownPlatform(); }

    // A frameless window, so its client area is its whole rectangle.
    WindowHandle MakeWindow(int width, int height) {
        WindowCreateInfo info;
        info.ClassName = "HeadlessTestWindow";
        info.Style = WS_POPUP | WS_VISIBLE;
        info.Width = width;
        info.Height = height;
        return CreateWindowObject(info);
    }

    // Leaves the new context current on the calling thread, so the test's GL calls go to this
    // window. The checks are EXPECTs because an ASSERT cannot be used in a function that returns a
    // value.
    WindowHandle MakeGlWindow(int width, int height) {
        WindowHandle window = MakeWindow(width, height);
        GlContextHandle context = CreateGlContext(window);
        EXPECT_NE(context, 0u);
        EXPECT_TRUE(MakeGlContextCurrent(window, context));
        return window;
    }
};

// Rows follow one another at four bytes a pixel: in a frame 64 wide, pixel (5, 2) starts at (2 *
// 64 + 5) * 4 = 532. The cast comes first so that the product is computed as size_t. x and y must
// lie inside the frame, as nothing here checks them.
std::array<std::uint8_t, 4> Pixel(const DecodedBitmap& frame, int x, int y) {
    const std::size_t at = (static_cast<std::size_t>(y) * frame.Width + x) * 4;
    return {frame.Rgba[at], frame.Rgba[at + 1], frame.Rgba[at + 2], frame.Rgba[at + 3]};
}

// With no matrix set, the coordinates run from -1 to 1 across the viewport and y points up, so y
// from 0 to 1 is the upper half.
void FillUpperHalf(float r, float g, float b) {
    glColor3f(r, g, b);
    glBegin(GL_QUADS);
    glVertex2f(-1, 0);
    glVertex2f(1, 0);
    glVertex2f(1, 1);
    glVertex2f(-1, 1);
    glEnd();
}

// GL counts rows from the bottom, the frame from the top. Of the 32 rows, 0 to 15 must therefore
// be the green half and 16 to 31 the red clear colour, so row 2 is green and row 29 red.
TEST_F(HeadlessTest, SwapReadsTheRenderedFrameTopDown) {
    WindowHandle window = MakeGlWindow(64, 32);
    EXPECT_EQ(headless::LastSwappedFrame(window).Width, 0) << "no frame before the first swap";
    glViewport(0, 0, 64, 32);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    FillUpperHalf(0, 1, 0);
    ASSERT_TRUE(SwapWindowBuffers(window));

    DecodedBitmap frame = headless::LastSwappedFrame(window);
    ASSERT_EQ(frame.Width, 64);
    ASSERT_EQ(frame.Height, 32);
    EXPECT_THAT(Pixel(frame, 5, 2), ElementsAre(0, 255, 0, 255)) << "upper half on the top rows";
    EXPECT_THAT(Pixel(frame, 60, 29), ElementsAre(255, 0, 0, 255));
    EXPECT_EQ(headless::SwapCount(window), 1);
}

TEST_F(HeadlessTest, FramebufferFollowsTheClientSize) {
    WindowHandle window = MakeGlWindow(64, 32);
    // The context was made at 64 by 32, so the frame has the size 20 by 50 only if the framebuffer
    // follows the window afterwards. Row 49, read below, lies beyond the old height.
    MoveWindowObject(window, 0, 0, 20, 50);
    glViewport(0, 0, 20, 50);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    FillUpperHalf(1, 1, 1);
    SwapWindowBuffers(window);

    DecodedBitmap frame = headless::LastSwappedFrame(window);
    ASSERT_EQ(frame.Width, 20);
    ASSERT_EQ(frame.Height, 50);
    EXPECT_THAT(Pixel(frame, 19, 0), ElementsAre(255, 255, 255, 255));
    EXPECT_THAT(Pixel(frame, 0, 49), ElementsAre(0, 0, 255, 255));
}

// The swap of an empty area succeeds and is counted, but its frame has width 0, just as before a
// first swap. Only SwapCount tells the two apart.
TEST_F(HeadlessTest, EmptyClientAreaSwapsAnEmptyFrame) {
    WindowHandle window = MakeGlWindow(64, 32);
    MoveWindowObject(window, 0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_TRUE(SwapWindowBuffers(window));
    EXPECT_EQ(headless::LastSwappedFrame(window).Width, 0);
    EXPECT_EQ(headless::SwapCount(window), 1);
}

TEST_F(HeadlessTest, PixelFormatFollowsTheMachineSettings) {
    WindowHandle window = MakeWindow(10, 10);
    PixelFormatRequest request{.Flags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER,
                               .ColorBits = 24,
                               .DepthBits = 16,
                               .StencilBits = 8};
    EXPECT_EQ(ChoosePixelFormat(window, request), 1);
    EXPECT_TRUE(SetPixelFormat(window, 1, request));
    // Both settings belong to the machine, not to the window, so the same window and request that
    // passed above are refused now. 0 stands for no format found.
    headless::SetOfferDoubleBufferedFormat(false);
    headless::SetPixelFormatSucceeds(false);
    EXPECT_EQ(ChoosePixelFormat(window, request), 0);
    EXPECT_FALSE(SetPixelFormat(window, 1, request));
}

// The flags of a box and the button it must answer with when no answer is queued. Name becomes
// part of the test's name, so it may hold only letters, digits and underscores.
struct BoxCase {
    const char* Name;
    std::uint32_t Flags;
    int Answer;
};

// Joins the fixture's platform start and shutdown with a BoxCase, which the test reads through
// GetParam.
class UnscriptedMessageBox : public HeadlessTest, public testing::WithParamInterface<BoxCase> {};

TEST_P(UnscriptedMessageBox, PressesTheFirstButtonAndIsRecorded) {
    WindowHandle owner = MakeWindow(100, 100);
    // Captures only around the call, so err holds what showing the box printed, and stderr is back
    // in place before an expectation can fail.
    testing::internal::CaptureStderr();
    const int answer = ShowMessageBox(owner, "Could not load file", "Load", GetParam().Flags);
    const std::string err = testing::internal::GetCapturedStderr();

    EXPECT_EQ(answer, GetParam().Answer);
    EXPECT_THAT(err, testing::HasSubstr("message box [Load]: Could not load file\n"));
    auto boxes = headless::ShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text, "Could not load file");
    EXPECT_EQ(boxes[0].Caption, "Load");
    EXPECT_EQ(boxes[0].Flags, GetParam().Flags);
    EXPECT_TRUE(boxes[0].HadOwner);
}

// The first button is OK for the first two kinds and Yes for MB_YESNO. An icon flag added to the
// kind does not change the answer.
INSTANTIATE_TEST_SUITE_P(Kinds, UnscriptedMessageBox,
                         testing::Values(BoxCase{"Ok", MB_OK | MB_ICONERROR, IDOK},
                                         BoxCase{"OkCancel", MB_OKCANCEL, IDOK},
                                         BoxCase{"YesNo", MB_YESNO | MB_ICONQUESTION, IDYES}),
                         [](const testing::TestParamInfo<BoxCase>& info) {
                             return info.param.Name;
                         });

TEST_F(HeadlessTest, ScriptedMessageBoxIsLeftToTheScript) {
    // Left alone, a Yes/No box answers Yes, so IDNO can only come from this queued answer. The box
    // is recorded all the same.
    QueueMessageBoxAnswer(IDNO);
    EXPECT_EQ(ShowMessageBox(WindowHandle{}, "Sure?", "", MB_YESNO), IDNO);
    ASSERT_EQ(headless::ShownMessageBoxes().size(), 1u);
    EXPECT_FALSE(headless::ShownMessageBoxes()[0].HadOwner);
}

TEST_F(HeadlessTest, UnscriptedMenuIsDismissed) {
    WindowHandle owner = MakeWindow(100, 100);
    MenuHandle menu = CreatePopupMenu();
    AppendMenuItem(menu, MF_STRING, 70, "Sine Curve");
    // With TPM_RETURNCMD the call returns the id of the chosen item, so 0 instead of 70 means that
    // none was chosen.
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 10, 10, owner), 0);
}

// Ends the dialog only on WM_CLOSE, with 42 as the result to look for. Returning 1 marks the
// message as handled, 0 leaves it to the default handling.
LResult ClosableDialogProc(WindowHandle dialog, Message message, WParam wParam, LParam lParam) {
    if (message == WM_CLOSE) {
        EndDialog(dialog, 42);
        return 1;
    }
    return 0;
}

TEST_F(HeadlessTest, UnscriptedModalDialogIsClosed) {
    DialogTemplate about;
    about.Caption = "About";
    about.Style = WS_POPUP | WS_CAPTION;
    about.Width = 50;
    about.Height = 30;
    // No step is queued, so the result 42 shows that the dialog was closed through WM_CLOSE and
    // its own procedure.
    EXPECT_EQ(RunModalDialog(about, WindowHandle{}, ClosableDialogProc, 0), 42);
}

TEST_F(HeadlessTest, UnscriptedFileDialogIsCancelled) {
    OpenFileRequest request;
    request.Filters = {{"Bitmap Files", "*.BMP"}, {"All Files", "*.*"}};
    // Without a queued choice the dialog ends as if cancelled and the call does not wait.
    EXPECT_FALSE(ShowOpenFileDialog(request).has_value());
}

TEST_F(HeadlessTest, NestedModalsAreAnsweredInnermostFirst) {
    // A message box opened from inside a modal dialog: the box is answered
    // first, then the dialog it came from.
    static int boxAnswer = 0;
    // The lambda can use boxAnswer without a capture because it is static, and a lambda without
    // captures still converts to a plain function pointer.
    auto proc = [](WindowHandle dialog, Message message, WParam, LParam) -> LResult {
        // The box is opened from a posted message, not from WM_INITDIALOG itself, so the outer
        // dialog's loop is already running when the box comes up inside it.
        if (message == WM_INITDIALOG)
            PostMessage(dialog, WM_USER, 0, 0);
        if (message == WM_USER)
            boxAnswer = ShowMessageBox(dialog, "Inner", "", MB_OKCANCEL);
        if (message == WM_CLOSE)
            EndDialog(dialog, 7);
        return 0;
    };
    DialogTemplate outer;
    outer.Caption = "Outer";
    outer.Style = WS_POPUP | WS_CAPTION;
    outer.Width = 50;
    outer.Height = 30;
    // 7 comes from WM_CLOSE alone, so both modals were answered: the box with its first button,
    // the dialog by a close.
    EXPECT_EQ(RunModalDialog(outer, WindowHandle{}, proc, 0), 7);
    EXPECT_EQ(boxAnswer, IDOK);
}

TEST_F(HeadlessTest, ClipboardOffersWhatTheTestPutThere) {
    // Nothing has been put there yet, and an empty clipboard reads as an error, not as an empty
    // picture.
    EXPECT_EQ(ReadClipboardBitmap().Error, BitmapError::CouldNotLoad);
    headless::SetClipboardBitmap(DecodedBitmap{1, 1, {1, 2, 3, 255}});
    const ClipboardPicture picture = ReadClipboardBitmap();
    ASSERT_EQ(picture.Error, BitmapError::None);
    EXPECT_THAT(picture.Bitmap.Rgba, ElementsAre(1, 2, 3, 255));
    // Wider than any bitmap may be: too large, as on a desktop.
    headless::SetClipboardBitmap(
        DecodedBitmap{MaxBitmapSide + 1, 1, std::vector<std::uint8_t>(4 * (MaxBitmapSide + 1))});
    EXPECT_EQ(ReadClipboardBitmap().Error, BitmapError::TooLarge);
}

TEST_F(HeadlessTest, TonesFromAnyThreadAreRecordedInOrder) {
    // The thread is joined before the next tone is played, which fixes the order of the two
    // records.
    std::thread([] { Beep(440, 100); }).join();
    MessageBeep(MB_OK);
    auto tones = headless::PlayedTones();
    ASSERT_EQ(tones.size(), 2u);
    EXPECT_EQ(tones[0].FrequencyHz, 440);
    EXPECT_EQ(tones[0].DurationMs, 100);
    EXPECT_EQ(tones[1].FrequencyHz, 0) << "a default beep";
}

} // namespace

namespace {

// A shutdown returns the machine and what it recorded to their defaults, so
// the next case of the same process starts on the same machine.
TEST_F(HeadlessTest, ShutdownReturnsTheMachineAndItsRecordsToTheirDefaults) {
    // Each setting is moved away from its default and each record given an entry, so anything that
    // outlives the shutdown shows in the checks below.
    headless::SetOfferDoubleBufferedFormat(false);
    headless::SetPixelFormatSucceeds(false);
    headless::SetScreenSize(1000, 700);
    headless::SetClipboardBitmap(DecodedBitmap{1, 1, {1, 2, 3, 255}});
    Beep(440, 100);
    // This answer is used up by the box that follows.
    QueueMessageBoxAnswer(IDOK);
    ShowMessageBox(WindowHandle{}, "Shown", "", MB_OK);
    // Shuts down and starts again inside the test; TearDown then ends the second run.
    ShutdownPlatform();
    ASSERT_TRUE(InitializePlatform());
    RegisterWindowClass(WindowClass{.Name = "HeadlessTestWindow", .Proc = PlainProc});

    EXPECT_TRUE(headless::PlayedTones().empty());
    EXPECT_TRUE(headless::ShownMessageBoxes().empty());
    EXPECT_EQ(ReadClipboardBitmap().Error, BitmapError::CouldNotLoad);
    WindowHandle window = MakeWindow(10, 10);
    PixelFormatRequest request{.Flags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER};
    // Had the two settings survived, these calls would give 0 and false.
    EXPECT_EQ(ChoosePixelFormat(window, request), 1);
    EXPECT_TRUE(SetPixelFormat(window, 1, request));
    // A window at the default position opens right of the middle of a screen
    // 1100 pixels wide or more, as the default 1920 is.
    WindowCreateInfo info;
    info.ClassName = "HeadlessTestWindow";
    info.X = CW_USEDEFAULT;
    info.Width = 100;
    info.Height = 100;
    // The screen set above is 1000 wide, less than the 1100 this place needs, so 700 also shows
    // that the screen's size went back.
    EXPECT_EQ(GetWindowRect(CreateWindowObject(info)).Left, 700);
}

// A window's frames stay readable once the window is gone, for a test that
// checks what the program showed last, but a shutdown forgets them: window
// handles are never reused, so a process running case after case would
// otherwise keep every frame of every case.
TEST_F(HeadlessTest, FramesOutliveTheirWindowButNotTheShutdown) {
    WindowHandle window = MakeGlWindow(8, 4);
    glClear(GL_COLOR_BUFFER_BIT);
    ASSERT_TRUE(SwapWindowBuffers(window));
    // From here on the handle serves only to look up what was recorded for its window.
    DestroyWindowObject(window);
    // These two must hold before the shutdown, or the zeros after it would prove nothing.
    ASSERT_EQ(headless::SwapCount(window), 1);
    ASSERT_EQ(headless::LastSwappedFrame(window).Width, 8);

    ShutdownPlatform();
    ASSERT_TRUE(InitializePlatform());
    // A handle without records is answered like a window that never swapped: no swaps and a frame
    // of width 0.
    EXPECT_EQ(headless::SwapCount(window), 0);
    EXPECT_EQ(headless::LastSwappedFrame(window).Width, 0);
}

} // namespace
