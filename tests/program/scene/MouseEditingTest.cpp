// Dragging in the main window with the left button moves or turns the
// selected surface, or moves the selected effect; the selection is what the
// hierarchy window sets when the user picks a tree item.
#include "SceneProgram.h"

#include "platform/Messages.h"
#include "platform/UserInput.h"
#include "platform/Window.h"
#include "ui/Selection.h"

#include <vector>

namespace {

using namespace scenetest;
using platform::MK_CONTROL;
using platform::MK_SHIFT;
using platform::MouseButton;

// At namespace scope because the window procedure is a plain function with no fixture to write to.
// The count spans every window of the class.
int Refreshes = 0;
platform::LResult CountingPageProc(platform::WindowHandle window, platform::Message message,
                                   platform::WParam wParam, platform::LParam lParam) {
    // Only WM_INITDIALOG with both parameters zero counts as a refresh; all messages, counted or
    // not, still go on to the default procedure.
    if (message == platform::WM_INITDIALOG && wParam == 0 && lParam == 0)
        ++Refreshes;
    return platform::DefaultWindowProc(window, message, wParam, lParam);
}

// An effect with a position, as every kind but the Midi effect has.
class PositionedEffect : public Effect {
  public:
    // Three values, which the effect test reads as x, y and z in that order.
    PositionedEffect() { CreateValueArrays(3); }
};

class MouseEditing : public SceneProgramTest {
  protected:
    void SetUp() override {
        // The counter outlives a single test, so it starts again from zero here.
        Refreshes = 0;
        SceneProgramTest::SetUp();
        // A client area 200 pixels wide: one pixel is 0.01 in normalised units.
        platform::ResizeClientByUser(MainWindow, 200, 160);
        // Every expected value below rests on this width: 2 / 200 = 0.01 per pixel.
        ASSERT_EQ(platform::GetClientRect(MainWindow).Right, 200);
        platform::RegisterWindowClass({.Name = "CountingPage", .Proc = CountingPageProc});
        platform::WindowCreateInfo info;
        info.ClassName = "CountingPage";
        info.Width = 50;
        info.Height = 50;
        Page = platform::CreateWindowObject(info);
    }

    // Press at (x0, y0), move to (x1, y1), release, with the keys held.
    static void Drag(int x0, int y0, int x1, int y1, platform::WParam keys = 0) {
        // The release is at the point the move already reached, so the whole change comes from the
        // one move between press and release.
        platform::MouseDown(testsupport::ClientPoint(MainWindow, x0, y0), MouseButton::Left, keys);
        platform::MouseMoveTo(testsupport::ClientPoint(MainWindow, x1, y1), keys);
        platform::MouseUp(testsupport::ClientPoint(MainWindow, x1, y1), MouseButton::Left, keys);
    }

    // The surface's values after a drag, less its defaults.
    static std::vector<double> Change(const Surface& surface) {
        // The fourth value is the default tilt of 30 degrees; the other six start at 0.
        const std::vector<double> defaults{0, 0, 0, 30, 0, 0, 0};
        std::vector<double> change;
        for (std::size_t i = 0; i < defaults.size(); ++i)
            change.push_back(surface.CurrentValues[i] - defaults[i]);
        return change;
    }

    platform::WindowHandle Page;
};

// Compares within 1e-9, as scaled pixel distances are not exact in binary. Lists of different
// lengths never match, and only the first differing value is reported.
MATCHER_P(ValuesNear, expected, "") {
    if (arg.size() != expected.size())
        return false;
    for (std::size_t i = 0; i < arg.size(); ++i) {
        if (std::abs(arg[i] - expected[i]) > 1e-9) {
            *result_listener << "value " << i << " is " << arg[i];
            return false;
        }
    }
    return true;
}

TEST_F(MouseEditing, SurfaceDragsTurnOrMoveItByTheKeysHeld) {
    struct Case {
        platform::WParam Keys;
        int Dx, Dy;
        std::vector<double> Change;
    } cases[] = {
        // 10 px right: 0.1 normalised, 4.5 degrees about y.
        {0, 10, 0, {0, 0, 0, 0, 4.5, 0, 0}},
        {0, 0, 10, {0, 0, 0, 4.5, 0, 0, 0}},
        {MK_SHIFT | MK_CONTROL, 10, 0, {0, 0, 0, 0, 4.5, 0, 0}},
        {MK_CONTROL, 10, 0, {0.1, 0, 0, 0, 0, 0, 0}},
        // Down with Ctrl lowers the surface.
        {MK_CONTROL, 0, 10, {0, -0.1, 0, 0, 0, 0, 0}},
        {MK_SHIFT, 10, 20, {0, 0, 0.2, 0, 0, -4.5, 0}},
    };
    // The Shift case drags by different amounts each way, so swapped axes would show: 20 px down
    // gives 0.2 in z, 10 px right gives -4.5 degrees.
    for (const Case& c : cases) {
        // Drags add to the values already there, so each case needs a new surface at its defaults.
        DeleteAllSurfaces();
        auto* surface = new Surface;
        SelectedSurface = surface;
        Drag(100, 80, 100 + c.Dx, 80 + c.Dy, c.Keys);
        EXPECT_THAT(Change(*surface), ValuesNear(c.Change))
            << "keys " << c.Keys << " drag " << c.Dx << ", " << c.Dy;
    }
}

TEST_F(MouseEditing, VerticalDragIsScaledByTheWidthToo) {
    platform::ResizeClientByUser(MainWindow, 400, 100);
    auto* surface = new Surface;
    SelectedSurface = surface;
    // At 400 px wide a pixel is 2 / 400 = 0.005, so 40 px down gives -0.2. Scaling by the height
    // of 100 would give -0.8.
    Drag(200, 20, 200, 60, MK_CONTROL);
    EXPECT_NEAR(surface->CurrentValues[SurfaceY], -0.2, 1e-9);
}

TEST_F(MouseEditing, EffectDragsMoveItsPosition) {
    auto* surface = new Surface;
    auto* effect = new PositionedEffect;
    surface->AddEffect(effect);
    SelectedEffect = effect;
    // 20 px right adds 0.2 to x, and 10 px up takes 0.1 from z.
    Drag(50, 50, 70, 40);
    EXPECT_THAT(effect->CurrentValues, ValuesNear(std::vector<double>{0.2, 0, -0.1}));
    // Starts from the values the first drag left. With both keys held only y changes: 10 px up
    // adds 0.1, and the 20 px sideways count for nothing.
    Drag(50, 50, 70, 40, MK_CONTROL | MK_SHIFT);
    EXPECT_THAT(effect->CurrentValues, ValuesNear(std::vector<double>{0.2, 0.1, -0.1}));
    // The surface that holds the effect must stay at its defaults.
    EXPECT_THAT(surface->CurrentValues, ValuesNear(std::vector<double>{0, 0, 0, 30, 0, 0, 0}));
}

TEST_F(MouseEditing, ClickWithoutMovingRefreshesTheOpenPageAndChangesNothing) {
    auto* surface = new Surface;
    surface->PageWindow = Page;
    SelectedSurface = surface;
    platform::ClickAt(testsupport::ClientPoint(MainWindow, 30, 40));
    EXPECT_EQ(Refreshes, 1);
    EXPECT_THAT(Change(*surface), ValuesNear(std::vector<double>(7, 0.0)));

    // The count goes on from the click's 1; the release adds nothing.
    Drag(30, 40, 35, 40);
    EXPECT_EQ(Refreshes, 3) << "the press and the move each refresh the page";
}

TEST_F(MouseEditing, MovesWithTheButtonUpOnlyRememberThePosition) {
    auto* surface = new Surface;
    surface->PageWindow = Page;
    SelectedSurface = surface;
    platform::MouseMoveTo(testsupport::ClientPoint(MainWindow, 10, 10));
    // Taken as a drag, these 80 px would turn the surface by 0.8 * 45 = 36 degrees.
    platform::MouseMoveTo(testsupport::ClientPoint(MainWindow, 90, 10));
    EXPECT_EQ(Refreshes, 0);
    EXPECT_THAT(Change(*surface), ValuesNear(std::vector<double>(7, 0.0)));
}

TEST_F(MouseEditing, WithNothingSelectedADragChangesNothingAndSendsNothing) {
    auto* surface = new Surface;
    // The surface has an open page but is not selected, so a refresh sent to it by mistake would
    // be counted.
    surface->PageWindow = Page;
    Drag(10, 10, 90, 70);
    EXPECT_EQ(Refreshes, 0);
    EXPECT_THAT(Change(*surface), ValuesNear(std::vector<double>(7, 0.0)));
}

} // namespace
