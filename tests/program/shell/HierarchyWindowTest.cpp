// The hierarchy window as the program opens it at start-up.
#include "ui/HierarchyWindow.h"
#include "platform/Dialog.h"
#include "platform/Messages.h"
#include "platform/UserInput.h"
#include "platform/Window.h"
#include "support/ProgramFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;
using namespace testsupport;

namespace {

// Finds the hierarchy window that is already open when a test body starts and holds it against a
// table of expected controls, then closes it in a second test. The first test only reads: place,
// client size, and for each child its id, class, text and position. Both tests also look at
// HierarchyWindowHandle, which must equal the found window while it is open and be empty once it
// is closed.
class HierarchyWindowTest : public ProgramTest {};

TEST_F(HierarchyWindowTest, OpensAtTheScreenCornerWithItsControlsInOrder) {
    WindowHandle hierarchy = FindHierarchyWindow();
    ASSERT_TRUE(hierarchy);
    EXPECT_EQ(HierarchyWindowHandle, hierarchy);
    EXPECT_EQ(GetWindowRect(hierarchy).Left, 0);
    EXPECT_EQ(GetWindowRect(hierarchy).Top, 0);
    const Rect client = GetClientRect(hierarchy);
    EXPECT_EQ(client.Width(), DialogUnitsToPixelsX(147));
    EXPECT_EQ(client.Height(), DialogUnitsToPixelsY(186));

    struct Expected {
        int Id;
        std::string_view Class;
        std::string_view Text;
        Rect Units; // left, top, width, height in dialog units
    };
    // Rows stand in the order GetChildren returns the controls, so adding or moving one shifts the
    // rows after it and the fixed indices 10 and 11 used below. The last two numbers of a row are
    // a size, though Rect stores them as Right and Bottom: 95, 137 is the tree's extent, not its
    // far corner.
    const std::vector<Expected> expected = {
        {1010, TreeViewClass, "", {5, 45, 95, 137}},
        {1012, ComboBoxClass, "", {5, 5, 100, 70}},
        {1057, EditClass, "", {5, 4, 100, 14}},
        {1013, ButtonClass, "New", {105, 45, 35, 15}},
        {1014, ButtonClass, "Delete", {105, 60, 35, 15}},
        {1015, ButtonClass, "Up", {105, 80, 35, 15}},
        {1016, ButtonClass, "Down", {105, 95, 35, 15}},
        {1025, ButtonClass, "Apply", {5, 20, 30, 15}},
        {1026, ButtonClass, "New", {40, 20, 30, 15}},
        {1027, ButtonClass, "Clear", {75, 20, 30, 15}},
        {1031, ButtonClass, "", {120, 5, 20, 19}},
        {-1, StaticClass, "", {15, 40, 115, 1}},
        {1144, ButtonClass, "Glide", {110, 26, 30, 12}},
    };
    const std::vector<WindowHandle> controls = GetChildren(hierarchy);
    // Has to stop the test on a mismatch, because the loop and the indices below read both lists
    // unchecked.
    ASSERT_EQ(controls.size(), expected.size());
    for (std::size_t i = 0; i < controls.size(); ++i) {
        SCOPED_TRACE("control " + std::to_string(expected[i].Id));
        EXPECT_EQ(GetControlId(controls[i]), expected[i].Id);
        EXPECT_EQ(GetWindowClassName(controls[i]), expected[i].Class);
        EXPECT_EQ(GetWindowText(controls[i]), expected[i].Text);
        const Rect px = DialogUnitsToPixels(expected[i].Units.Left, expected[i].Units.Top,
                                            expected[i].Units.Right, expected[i].Units.Bottom);
        // Going through screen coordinates cancels out where the hierarchy window itself stands.
        const Point at = ScreenToClient(hierarchy, ClientToScreen(controls[i], Point{0, 0}));
        EXPECT_EQ(at.X, px.Left);
        EXPECT_EQ(at.Y, px.Top);
        // A closed drop-down list is one line high.
        if (expected[i].Class != ComboBoxClass) {
            EXPECT_EQ(GetClientRect(controls[i]).Height(), px.Height());
        }
    }
    // Index 10 is the button with id 1031, index 11 the line with id -1. BS_BITMAP is a single
    // bit, while a static control's type is a number in the low bits and must be masked and
    // compared whole.
    EXPECT_TRUE(GetWindowStyle(controls[10]) & BS_BITMAP);
    EXPECT_EQ(GetWindowStyle(controls[11]) & SS_TYPEMASK, SS_ETCHEDHORZ);
}

TEST_F(HierarchyWindowTest, CloseBoxDestroysItAndForgetsTheHandle) {
    WindowHandle hierarchy = FindHierarchyWindow();
    CloseWindowByUser(hierarchy);
    EXPECT_FALSE(IsWindow(hierarchy));
    EXPECT_FALSE(HierarchyWindowHandle);
    EXPECT_TRUE(PumpFrames(2)) << "the main window keeps running";
}

} // namespace
