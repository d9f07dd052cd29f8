// Buttons and statics: clicks by function and by mouse, check state, images.
#include "ControlsFixture.h"

#include "platform/Image.h"

namespace controls_test {
namespace {

using ButtonTest = ControlsTest;

// Both click paths end in WM_COMMAND at the dialog, where RecordingProc notes the check state at
// that moment in CheckedSeen. The two clicks on the box must therefore show ticked, then unticked.
TEST_F(ButtonTest, ClickSendsClickedAndAnAutoCheckBoxTogglesFirst) {
    ClickButton(Item(PushId));
    ClickButton(Item(CheckId));
    ClickButton(Item(CheckId));
    std::vector<Event> commands = EventsOf(WM_COMMAND);
    // Keeps BN_CLICKED alone, so other notifications from the buttons do not shift the indexes
    // below.
    std::vector<Event> clicks;
    for (const Event& e : commands)
        if (e.Code == BN_CLICKED)
            clicks.push_back(e);
    ASSERT_EQ(clicks.size(), 3u);
    EXPECT_EQ(clicks[0].ControlId, PushId);
    EXPECT_EQ(clicks[0].Control, Item(PushId));
    EXPECT_TRUE(clicks[1].CheckedSeen) << "the box is ticked before its parent hears of it";
    EXPECT_FALSE(clicks[2].CheckedSeen);
    EXPECT_FALSE(ButtonIsChecked(Item(CheckId)));
}

TEST_F(ButtonTest, SettingTheCheckSendsNothing) {
    ButtonSetCheck(Item(CheckId), true);
    EXPECT_TRUE(ButtonIsChecked(Item(CheckId)));
    // A push button has no check state, so setting one leaves it unchecked.
    ButtonSetCheck(Item(PushId), true);
    EXPECT_FALSE(ButtonIsChecked(Item(PushId)));
    EXPECT_TRUE(Events().empty());
}

TEST_F(ButtonTest, SetImageAnswersThePreviousImage) {
    ImageHandle first = CreateImage(1, 1, {0, 0, 0, 255});
    ImageHandle second = CreateImage(1, 1, {255, 0, 0, 255});
    // No image was set before, so the answer is 0; the second call gets the first handle back.
    // BM_GETIMAGE then reads the current image without replacing it.
    EXPECT_EQ(SendMessage(Item(PushId), BM_SETIMAGE, IMAGE_BITMAP, first), 0);
    EXPECT_EQ(SendMessage(Item(PushId), BM_SETIMAGE, IMAGE_BITMAP, second),
              static_cast<LResult>(first));
    EXPECT_EQ(SendMessage(Item(PushId), BM_GETIMAGE, IMAGE_BITMAP, 0),
              static_cast<LResult>(second));
}

TEST_F(ButtonTest, BmClickActsAsAClick) {
    SendMessage(Item(CheckId), BM_CLICK, 0, 0);
    EXPECT_TRUE(ButtonIsChecked(Item(CheckId)));
    // Compares the whole list, so a second notification for the same click would fail too.
    EXPECT_EQ(CodesFrom(CheckId), std::vector<std::uint32_t>{BN_CLICKED});
}

// Tries a disabled button by function and by message, and a hidden one by function.
TEST_F(ButtonTest, DisabledOrHiddenButtonsIgnoreClicks) {
    EnableWindow(Item(PushId), false);
    ShowWindow(Item(CheckId), SW_HIDE);
    ClickButton(Item(PushId));
    ClickButton(Item(CheckId));
    SendMessage(Item(PushId), BM_CLICK, 0, 0);
    EXPECT_FALSE(ButtonIsChecked(Item(CheckId)));
    EXPECT_TRUE(Events().empty());
}

TEST_F(ButtonTest, ButtonsInADisabledWindowIgnoreClicks) {
    EnableWindow(Dialog, false);
    // The button itself stays enabled; only its parent is disabled. Clearing here drops whatever
    // disabling the dialog may have recorded.
    Events().clear();
    ClickButton(Item(PushId));
    EXPECT_TRUE(Events().empty());
}

TEST_F(ButtonTest, MouseClickOnAPushButtonClicksOnRelease) {
    Point centre = CentreOf(PushId);
    MouseDown(centre, MouseButton::Left);
    EXPECT_TRUE(EventsOf(WM_COMMAND, PushId).empty()) << "nothing until the button comes up";
    EXPECT_EQ(GetFocus(), Item(PushId));
    MouseUp(centre, MouseButton::Left);
    EXPECT_EQ(CodesFrom(PushId), std::vector<std::uint32_t>{BN_CLICKED});
}

TEST_F(ButtonTest, ReleasingOutsideThePushButtonDoesNotClick) {
    Rect r = GetWindowRect(Item(PushId));
    MouseDown(CentreOf(PushId), MouseButton::Left);
    // 30 pixels beyond the lower right corner, so the release happens off the button. The capture
    // must be given up all the same, or later mouse input would keep going to the button.
    MouseMoveTo(Point{r.Right + 30, r.Bottom + 30});
    MouseUp(Point{r.Right + 30, r.Bottom + 30}, MouseButton::Left);
    EXPECT_TRUE(EventsOf(WM_COMMAND, PushId).empty());
    EXPECT_FALSE(GetCapture());
}

TEST_F(ButtonTest, StaticClicksNotifyOnlyWithTheNotifyStyle) {
    ClickAt(CentreOf(NotifyStaticId));
    // STN_CLICKED has the value 0, so the list must hold one entry of 0, not be empty.
    EXPECT_EQ(CodesFrom(NotifyStaticId), std::vector<std::uint32_t>{0u}) << "STN_CLICKED";
    Events().clear();
    Point pad = CentreOf(PlainStaticId);
    ClickAt(pad);
    std::vector<Event> presses = EventsOf(WM_LBUTTONDOWN);
    ASSERT_EQ(presses.size(), 1u) << "the press reaches the dialog";
    EXPECT_TRUE(EventsOf(WM_COMMAND).empty());
}

TEST_F(ButtonTest, GroupBoxPassesClicksToTheDialog) {
    Rect r = GetWindowRect(Item(GroupId));
    // Five pixels in from the lower left corner lies inside the frame but clear of the check box
    // placed in the group.
    ClickAt(Point{r.Left + 5, r.Bottom - 5});
    EXPECT_EQ(EventsOf(WM_LBUTTONDOWN).size(), 1u);
    ClickButton(Item(GroupId));
    EXPECT_TRUE(EventsOf(WM_COMMAND).empty());
}

TEST_F(ButtonTest, ACheckBoxInsideAGroupBoxTakesTheMouse) {
    ClickAt(CentreOf(GroupedCheckId));
    EXPECT_TRUE(ButtonIsChecked(Item(GroupedCheckId)));
    EXPECT_EQ(CodesFrom(GroupedCheckId), std::vector<std::uint32_t>{BN_CLICKED});
    // The box lies over the group box, which lets presses through; none may reach the dialog here.
    EXPECT_TRUE(EventsOf(WM_LBUTTONDOWN).empty());
}

} // namespace
} // namespace controls_test
