// The main window as a user meets it: its title, its frames, the right click
// that brings the editor back, and closing it.
#include "app/MainWindow.h"
#include "platform/Messages.h"
#include "platform/UserInput.h"
#include "platform/Window.h"
#include "platform/headless/Headless.h"
#include "support/ProgramFixture.h"
#include "ui/HierarchyWindow.h"

#include <GL/gl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

using namespace platform;
using namespace testsupport;
using formats::DecodedBitmap;
using testing::ElementsAre;

namespace {

// Plays a user's actions on the main window and checks what follows in three places: the window
// itself, the program's shared variables (ClientRect, LastMousePosition, HierarchyWindowHandle)
// and the OpenGL state. Input is simulated with calls such as ClickAt and ResizeClientByUser, and
// where a picture or a running loop matters the test pumps frames first. Tests that click start
// from MainWindowCentre, so that the hierarchy window does not take the click. The last test reads
// back the OpenGL settings without drawing anything itself.
class MainWindowTest : public ProgramTest {};

// GL_VIEWPORT yields four integers, x, y, width and height, so the array may not be shorter.
std::array<GLint, 4> Viewport() {
    std::array<GLint, 4> viewport{};
    glGetIntegerv(GL_VIEWPORT, viewport.data());
    return viewport;
}

TEST_F(MainWindowTest, OpensAsA300By300WindowTitledWithItsClientSize) {
    ASSERT_TRUE(IsWindowVisible(MainWindow));
    EXPECT_EQ(GetWindowClassName(MainWindow), "VondrelGL");
    // WS_OVERLAPPEDWINDOW is several bits together; comparing with the whole mask demands all of
    // them, where a bare & would be content with one.
    EXPECT_EQ(GetWindowStyle(MainWindow) & WS_OVERLAPPEDWINDOW, WS_OVERLAPPEDWINDOW);
    EXPECT_TRUE(GetWindowExStyle(MainWindow) & WS_EX_CLIENTEDGE);
    const Rect outer = GetWindowRect(MainWindow);
    EXPECT_EQ(outer.Width(), 300);
    EXPECT_EQ(outer.Height(), 300);
    const Rect client = GetClientRect(MainWindow);
    // The title is built from the measured client area, not from 300, because borders and caption
    // take their share of the outer size. Both numbers are one larger than the client size.
    EXPECT_EQ(GetWindowText(MainWindow), "Vondrel (" + std::to_string(client.Width() + 1) + ", " +
                                             std::to_string(client.Height() + 1) + ")");
    // The program's stored copy must agree with a fresh query.
    EXPECT_EQ(ClientRect, client);
}

struct TitleCase {
    const char* Name;
    bool Minimize;
    int Width;
    int Height;
    const char* Title;
};

class MainWindowTitle : public ProgramTest, public testing::WithParamInterface<TitleCase> {};

// A client area of 292 by 266 must give the title "Vondrel (293, 267)" but a viewport of 0, 0,
// 292, 266: the extra one belongs to the title alone. Minimising leaves a client area of 0 by 0,
// hence "Vondrel (1, 1)" and an empty viewport.
TEST_P(MainWindowTitle, ShowsClientSizePlusOneAndSetsTheViewport) {
    const TitleCase& c = GetParam();
    if (c.Minimize)
        MinimizeWindowByUser(MainWindow);
    else
        ResizeClientByUser(MainWindow, c.Width, c.Height);
    EXPECT_EQ(GetWindowText(MainWindow), c.Title);
    // Right and Bottom can be compared with a size because a client rectangle starts at 0, 0.
    EXPECT_EQ(ClientRect.Right, c.Width);
    EXPECT_EQ(ClientRect.Bottom, c.Height);
    EXPECT_THAT(Viewport(), ElementsAre(0, 0, c.Width, c.Height));
}

// The lambda turns Name into the last part of the test's name, so each Name must be unique and
// free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Sizes, MainWindowTitle,
    testing::Values(TitleCase{"Resized", false, 292, 266, "Vondrel (293, 267)"},
                    TitleCase{"Wide", false, 640, 120, "Vondrel (641, 121)"},
                    TitleCase{"Minimised", true, 0, 0, "Vondrel (1, 1)"}),
    [](const testing::TestParamInfo<TitleCase>& info) { return info.param.Name; });

TEST_F(MainWindowTest, FramesFollowTheResizedClientArea) {
    ResizeClientByUser(MainWindow, 292, 266);
    ASSERT_TRUE(PumpFrames(1));
    const DecodedBitmap frame = MainFrame();
    EXPECT_EQ(frame.Width, 292);
    EXPECT_EQ(frame.Height, 266);
}

TEST_F(MainWindowTest, EmptySceneRendersBlack) {
    ASSERT_TRUE(PumpFrames(2));
    const DecodedBitmap frame = MainFrame();
    const Rect client = GetClientRect(MainWindow);
    ASSERT_EQ(frame.Width, client.Width());
    ASSERT_EQ(frame.Height, client.Height());
    // ASSERT ends the test at the first pixel that is not black instead of reporting thousands.
    // The OR of the three channels is zero only when each of them is; a fourth channel would not
    // be looked at.
    for (int y = 0; y < frame.Height; ++y)
        for (int x = 0; x < frame.Width; ++x) {
            const auto pixel = PixelAt(frame, x, y);
            ASSERT_EQ(pixel[0] | pixel[1] | pixel[2], 0) << "at " << x << "," << y;
        }
}

TEST_F(MainWindowTest, FramesRunFlatOut) {
    // Counted from here, since frames may have been swapped before the test body began.
    const int before = headless::SwapCount(MainWindow);
    EXPECT_TRUE(PumpFrames(20, 100)) << "every step without other work is a frame";
    EXPECT_GE(headless::SwapCount(MainWindow), before + 20);
}

// The main window moved clear of the hierarchy window, which opens at the
// screen's top-left corner.
Point MainWindowCentre() {
    // With its size of 300 by 300 the window then covers 600 to 900 across and 200 to 500 down.
    MoveWindowByUser(MainWindow, 600, 200);
    const Rect client = GetClientRect(MainWindow);
    const Point centre = ClientPoint(MainWindow, client.Width() / 2, client.Height() / 2);
    // Confirms that a click at this point will reach the main window and not one lying over it.
    EXPECT_EQ(WindowFromPoint(centre), MainWindow);
    return centre;
}

// Recognises the window by its title, so the string must match it letter for letter. After a
// change of title the count would be 0, which the check for a closed window would still accept.
int CountHierarchyWindows() {
    const auto windows = GetTopLevelWindows();
    return static_cast<int>(std::count_if(windows.begin(), windows.end(), [](WindowHandle w) {
        return GetWindowText(w) == "Hierachy";
    }));
}

TEST_F(MainWindowTest, RightClickCreatesTheClosedHierarchyWindowAgain) {
    const Point centre = MainWindowCentre();
    CloseWindowByUser(FindHierarchyWindow());
    EXPECT_FALSE(HierarchyWindowHandle);
    EXPECT_EQ(CountHierarchyWindows(), 0);

    ClickAt(centre, MouseButton::Right);
    WindowHandle hierarchy = FindHierarchyWindow();
    ASSERT_TRUE(hierarchy);
    EXPECT_EQ(HierarchyWindowHandle, hierarchy);
    EXPECT_EQ(GetWindowRect(hierarchy).Left, 0);
    EXPECT_EQ(GetWindowRect(hierarchy).Top, 0);
    // The list is read as topmost first, so the new window must lie above the main window.
    EXPECT_EQ(GetTopLevelWindows().front(), hierarchy);
    EXPECT_TRUE(PumpFrames(3)) << "the loop goes on";
}

TEST_F(MainWindowTest, RightClickRaisesTheOpenHierarchyWindowWithoutActivatingIt) {
    const Point centre = MainWindowCentre();
    // The left click makes the main window active, which the last check needs as its starting
    // point.
    ClickAt(centre);
    ASSERT_EQ(GetActiveWindow(), MainWindow);
    WindowHandle hierarchy = FindHierarchyWindow();
    // Puts the main window on top; the four zeros are ignored because of SWP_NOMOVE and
    // SWP_NOSIZE. Unless the hierarchy window has lost the front place here, finding it there
    // after the right click would prove nothing.
    SetWindowPos(MainWindow, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ASSERT_NE(GetTopLevelWindows().front(), hierarchy);

    ClickAt(centre, MouseButton::Right);
    EXPECT_EQ(GetTopLevelWindows().front(), hierarchy);
    // Still one window: the click must raise the existing one, not create a second.
    EXPECT_EQ(CountHierarchyWindows(), 1);
    EXPECT_EQ(HierarchyWindowHandle, hierarchy);
    EXPECT_EQ(GetActiveWindow(), MainWindow);
}

TEST_F(MainWindowTest, LeftDragCapturesTheMouseAndRemembersEveryPosition) {
    const Point centre = MainWindowCentre();
    const Point client = ScreenToClient(MainWindow, centre);
    MouseMoveTo(centre);
    EXPECT_EQ(LastMousePosition, MakeLParam(client.X, client.Y)) << "remembered with no button";

    MouseDown(centre, MouseButton::Left);
    EXPECT_EQ(GetCapture(), MainWindow);
    // Outside the window the capture still brings the moves, in client
    // coordinates that may be negative.
    const Point outside = ClientPoint(MainWindow, -30, -40);
    MouseMoveTo(outside, MK_LBUTTON);
    // Each coordinate is packed into 16 bits, x low and y high: -30 becomes 0xFFE2 and -40 becomes
    // 0xFFD8. Code that unpacks them must extend the sign, or -30 turns into 65506.
    EXPECT_EQ(LastMousePosition, MakeLParam(-30, -40));
    MouseUp(outside, MouseButton::Left);
    EXPECT_FALSE(GetCapture());
    EXPECT_TRUE(PumpFrames(2));
}

TEST_F(MainWindowTest, ClosingTheMainWindowEndsTheLoopWithExitCodeZero) {
    ASSERT_TRUE(PumpFrames(2));
    CloseWindowByUser(MainWindow);
    EXPECT_FALSE(IsWindow(MainWindow));
    // The optional keeps an exit code of 0 apart from having no exit code.
    EXPECT_EQ(RunUntilQuit(), std::optional<int>(0));
}

TEST_F(MainWindowTest, OpenGlStateIsReadyForTheScene) {
    GLdouble projection[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    // glFrustum(-0.5, 0.5, -0.5, 0.5, 1, 60), column-major.
    const GLdouble expected[16] = {
        2, 0, 0, 0, 0, 2, 0, 0, 0, 0, -61.0 / 59.0, -1, 0, 0, -120.0 / 59.0, 0};
    // With near 1 and far 60, elements 0 and 5 are 2 * 1 / (0.5 + 0.5) = 2, element 10 is -(60 +
    // 1) / (60 - 1) and element 14 is -2 * 60 * 1 / (60 - 1).
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(projection[i], expected[i], 1e-6) << "element " << i;
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);

    GLfloat light[4];
    // OpenGL returns the position in eye coordinates, after the modelview matrix that was current
    // when the light was set. The fourth value, 1, makes it a light at a point and not a
    // direction.
    glGetLightfv(GL_LIGHT0, GL_POSITION, light);
    EXPECT_THAT(light, ElementsAre(-1, 1, -1, 1)) << "fixed relative to the eye";
    GLfloat specular[4];
    glGetMaterialfv(GL_BACK, GL_SPECULAR, specular);
    EXPECT_THAT(specular, ElementsAre(1, 1, 1, 1));
    GLfloat shininess = 0;
    glGetMaterialfv(GL_FRONT, GL_SHININESS, &shininess);
    EXPECT_EQ(shininess, 100);

    // GL_LIGHT0 is on while GL_LIGHTING is off, so the light has no effect until lighting is
    // enabled as well.
    for (GLenum on : {GL_DEPTH_TEST, GL_LIGHT0, GL_NORMALIZE, GL_COLOR_MATERIAL})
        EXPECT_TRUE(glIsEnabled(on)) << std::hex << on;
    for (GLenum off : {GL_LIGHTING, GL_BLEND, GL_CULL_FACE, GL_TEXTURE_2D})
        EXPECT_FALSE(glIsEnabled(off)) << std::hex << off;

    GLint value = 0;
    glGetIntegerv(GL_LIGHT_MODEL_TWO_SIDE, &value);
    EXPECT_EQ(value, 1);
    // The blend factors are kept even while GL_BLEND is off, so enabling it is enough to get
    // ordinary transparency.
    glGetIntegerv(GL_BLEND_SRC, &value);
    EXPECT_EQ(value, GL_SRC_ALPHA);
    glGetIntegerv(GL_BLEND_DST, &value);
    EXPECT_EQ(value, GL_ONE_MINUS_SRC_ALPHA);
    glGetIntegerv(GL_COLOR_MATERIAL_FACE, &value);
    EXPECT_EQ(value, GL_FRONT_AND_BACK);
    glGetIntegerv(GL_COLOR_MATERIAL_PARAMETER, &value);
    EXPECT_EQ(value, GL_AMBIENT_AND_DIFFUSE);
    glGetIntegerv(GL_DEPTH_FUNC, &value);
    EXPECT_EQ(value, GL_LESS);
    for (GLenum hint : {GL_FOG_HINT, GL_LINE_SMOOTH_HINT, GL_PERSPECTIVE_CORRECTION_HINT,
                        GL_POLYGON_SMOOTH_HINT, GL_POINT_SMOOTH_HINT}) {
        glGetIntegerv(hint, &value);
        EXPECT_EQ(value, GL_FASTEST) << std::hex << hint;
    }
    // Two values come back, for front and back faces, so a single integer would be overrun.
    GLint polygonMode[2];
    glGetIntegerv(GL_POLYGON_MODE, polygonMode);
    EXPECT_THAT(polygonMode, ElementsAre(GL_FILL, GL_FILL));
}

} // namespace
