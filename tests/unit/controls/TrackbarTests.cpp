// Trackbars: a program's settings send nothing, a user's drag sends a scroll
// message at every step.
#include "ControlsFixture.h"

namespace controls_test {
namespace {

using TrackbarTest = ControlsTest;

TEST_F(TrackbarTest, SettingThePositionClampsAndSendsNothing) {
    WindowHandle bar = Item(HorizontalId);
    TrackbarSetRange(bar, 0, 4000);
    // Each pair is the position asked for and the one expected. Both ends of the range are allowed
    // positions: 4000 stays, 5000 falls back to 4000 and -3 rises to 0.
    const std::pair<int, int> cases[] = {{1234, 1234}, {5000, 4000}, {-3, 0}, {4000, 4000}};
    for (auto [asked, expected] : cases) {
        TrackbarSetPos(bar, asked);
        EXPECT_EQ(TrackbarGetPos(bar), expected) << asked;
    }
    EXPECT_TRUE(Events().empty());
}

TEST_F(TrackbarTest, ChangingTheRangeClampsThePosition) {
    WindowHandle bar = Item(HorizontalId);
    TrackbarSetRange(bar, 0, 100);
    TrackbarSetPos(bar, 50);
    // The position 50 lies outside the new range and is pulled down to 10 at once, without waiting
    // for the next set.
    TrackbarSetRange(bar, 0, 10);
    EXPECT_EQ(TrackbarGetPos(bar), 10);
    // The new minimum of 20 is above both the position and the old maximum of 10, and the position
    // follows the minimum up to 20.
    SendMessage(bar, TBM_SETRANGEMIN, 1, 20);
    EXPECT_EQ(TrackbarGetPos(bar), 20);
    EXPECT_EQ(TrackbarGetMin(bar), 20);
    SendMessage(bar, TBM_SETRANGEMAX, 1, 64);
    EXPECT_EQ(TrackbarGetMax(bar), 64);
    EXPECT_TRUE(Events().empty());
}

TEST_F(TrackbarTest, DragSendsOneThumbTrackPerStepThenPositionAndEnd) {
    struct Case {
        int Id;
        Message Scroll;
    };
    for (Case c : {Case{HorizontalId, WM_HSCROLL}, Case{VerticalId, WM_VSCROLL}}) {
        WindowHandle bar = Item(c.Id);
        TrackbarSetRange(bar, 0, 4000);
        TrackbarSetPos(bar, 0);
        Events().clear();
        // From 0 to 300 in three steps gives tracks at 100, 200 and 300. TB_THUMBPOSITION then
        // repeats the final 300, and TB_ENDTRACK carries 0, so a parent must not take the position
        // from that last message.
        DragTrackbar(bar, 300, 3);
        std::vector<Event> scrolls = EventsOf(c.Scroll, c.Id);
        // Stops here on a wrong count, since the loop below indexes the two tables of five by the
        // same number.
        ASSERT_EQ(scrolls.size(), 5u);
        const int codes[] = {TB_THUMBTRACK, TB_THUMBTRACK, TB_THUMBTRACK, TB_THUMBPOSITION,
                             TB_ENDTRACK};
        const int positions[] = {100, 200, 300, 300, 0};
        for (std::size_t i = 0; i < scrolls.size(); ++i) {
            EXPECT_EQ(scrolls[i].ScrollCode, codes[i]) << i;
            EXPECT_EQ(scrolls[i].Position, positions[i]) << i;
            EXPECT_EQ(scrolls[i].Control, bar);
        }
        EXPECT_EQ(TrackbarGetPos(bar), 300);
        // Nothing of the other orientation.
        EXPECT_TRUE(EventsOf(c.Scroll == WM_HSCROLL ? WM_VSCROLL : WM_HSCROLL).empty());
    }
}

TEST_F(TrackbarTest, DragStopsAtTheEndOfTheRange) {
    WindowHandle bar = Item(HorizontalId);
    TrackbarSetRange(bar, 1, 64);
    // One step aimed at 500, past the maximum. The message already carries the clamped 64, so the
    // parent never sees a position outside the range.
    DragTrackbar(bar, 500, 1);
    std::vector<Event> scrolls = EventsOf(WM_HSCROLL);
    ASSERT_FALSE(scrolls.empty());
    EXPECT_EQ(scrolls.front().Position, 64);
    EXPECT_EQ(TrackbarGetPos(bar), 64);
}

TEST_F(TrackbarTest, StepsMoveByLineOrPageAndEndTheTrack) {
    WindowHandle bar = Item(HorizontalId);
    TrackbarSetRange(bar, 0, 1000);
    struct Case {
        WParam Code;
        int From;
        int To;
    };
    // A line is 1 and a page is 200 in this range of 1000: 10 goes to 210 and 500 to 300. A page
    // up from 50 would reach -150 and stops at 0.
    const Case cases[] = {
        {TB_LINEDOWN, 10, 11}, {TB_LINEUP, 10, 9}, {TB_PAGEDOWN, 10, 210}, {TB_PAGEUP, 500, 300},
        {TB_PAGEUP, 50, 0},    {TB_TOP, 500, 0},   {TB_BOTTOM, 5, 1000},
    };
    for (const Case& c : cases) {
        TrackbarSetPos(bar, c.From);
        // Drops the events of the previous case so that the two counted below, the step and its
        // TB_ENDTRACK, belong to this one.
        Events().clear();
        StepTrackbar(bar, c.Code);
        EXPECT_EQ(TrackbarGetPos(bar), c.To) << c.Code;
        std::vector<Event> scrolls = EventsOf(WM_HSCROLL);
        ASSERT_EQ(scrolls.size(), 2u);
        EXPECT_EQ(scrolls[0].ScrollCode, static_cast<int>(c.Code));
        EXPECT_EQ(scrolls[1].ScrollCode, TB_ENDTRACK);
    }
}

TEST_F(TrackbarTest, ArrowKeysStepTheFocusedTrackbar) {
    WindowHandle bar = Item(VerticalId);
    TrackbarSetRange(bar, 0, 10);
    TrackbarSetPos(bar, 5);
    // PressKey goes to the focused control, so without this the trackbar would not receive the
    // keys.
    FocusControl(bar);
    PressKey(VK_DOWN);
    EXPECT_EQ(TrackbarGetPos(bar), 6);
    PressKey(VK_HOME);
    EXPECT_EQ(TrackbarGetPos(bar), 0);
    // Each of the two key presses sends its step and then TB_ENDTRACK, which makes four.
    EXPECT_EQ(EventsOf(WM_VSCROLL).size(), 4u);
}

TEST_F(TrackbarTest, DisabledTrackbarIgnoresTheUser) {
    WindowHandle bar = Item(HorizontalId);
    EnableWindow(bar, false);
    DragTrackbar(bar, 50, 2);
    // The position was never set, so the 0 below means that neither the drag towards 50 nor this
    // page step had an effect.
    StepTrackbar(bar, TB_PAGEDOWN);
    EXPECT_EQ(TrackbarGetPos(bar), 0);
    EXPECT_TRUE(Events().empty());
}

} // namespace
} // namespace controls_test
