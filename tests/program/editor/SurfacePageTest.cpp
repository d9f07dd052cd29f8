// The Surface page, driven through its fields, trackbars and pad.
#include "EditorProgram.h"

#include "pagekit/NumberText.h"
#include "resources/SurfacePageTemplate.h"

namespace editortest {
namespace {

using namespace surfacepage;

// Drives the Surface page through its fields, trackbars, position pad and texture picker, and
// compares what the page shows with what the surface stores. SetUp makes a surface, selects it to
// open its page and keeps both for the tests. Input can enter by typing, by a trackbar, by the pad
// or by a drag in the view, and the tests follow each into the stored values and back out to the
// paired controls. Stored parameters can be read at once, but the grid has to be given a frame
// through Settle first.
class SurfacePageTest : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        Select(NewSurface());
        page = Page("Surface Properties");
        ASSERT_TRUE(page);
        surface = SurfaceList;
    }
    WindowHandle Item(int id) const { return GetDialogItem(page, id); }
    Rect Pad() const { return GetWindowRect(Item(PositionPad)); }
    Point PadCentre() const {
        const Rect r = Pad();
        return Point{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    }

    WindowHandle page;
    Surface* surface = nullptr;
};

TEST_F(SurfacePageTest, OpensWithTheSurfacesValues) {
    EXPECT_EQ(FieldText(page, XField), "0.");
    EXPECT_EQ(FieldText(page, AngleAField), "30.");
    // Angles are held in tenths of a degree, so 30 sits at 300. Z's 0 lies in the middle of its 0
    // to 4000 range, and the detail level is its own position.
    EXPECT_EQ(ThumbOf(page, AngleATrackbar), 300);
    EXPECT_EQ(ThumbOf(page, ZTrackbar), 2000);
    EXPECT_EQ(FieldText(page, DetailField), "16");
    EXPECT_EQ(ThumbOf(page, DetailTrackbar), 16);
    EXPECT_EQ(TrackbarGetMax(Item(ZTrackbar)), 4000);
    EXPECT_EQ(TrackbarGetMax(Item(AngleATrackbar)), 3600);
    EXPECT_EQ(TrackbarGetMax(Item(TransparencyTrackbar)), 1000);
    EXPECT_EQ(TrackbarGetMin(Item(DetailTrackbar)), 1);
    EXPECT_EQ(TrackbarGetMax(Item(DetailTrackbar)), 64);
    EXPECT_EQ(ComboTexts(Item(FrontTexturePicker)), std::vector<std::string>{"< none >"});
    EXPECT_EQ(ComboGetCurSel(Item(FrontTexturePicker)), 0);
}

// The thumb's 123.4 reads back from its 3-digit text as 123.
TEST_F(SurfacePageTest, AngleTrackbarStoresThreeDigitsAndTheThumbFollows) {
    DragTrackbar(Item(AngleATrackbar), 1234, 3);
    EXPECT_EQ(FieldText(page, AngleAField), "123");
    // The stored value is the shown 123, not the thumb's 123.4, so page and surface agree.
    EXPECT_EQ(surface->CurrentValues[SurfaceAngleA], 123.0);
    EXPECT_EQ(ThumbOf(page, AngleATrackbar), 1230);

    DragTrackbar(Item(TransparencyTrackbar), 333);
    EXPECT_EQ(FieldText(page, TransparencyField), "0.333");
    // 0.333 has no exact binary form, hence the tolerant comparison; the whole numbers above can
    // be compared exactly.
    EXPECT_DOUBLE_EQ(surface->CurrentValues[SurfaceTransparency], 0.333);
}

TEST_F(SurfacePageTest, ZTrackbarRunsFromTwoAtTheTopToMinusTwo) {
    // The mapping is Z = 2 - position / 1000, so the two ends of the trackbar give 2 and -2.
    DragTrackbar(Item(ZTrackbar), 0);
    EXPECT_EQ(FieldText(page, ZField), "2.");
    EXPECT_EQ(surface->CurrentValues[SurfaceZ], 2.0);
    DragTrackbar(Item(ZTrackbar), 4000);
    EXPECT_EQ(FieldText(page, ZField), "-2.");
    EXPECT_EQ(surface->CurrentValues[SurfaceZ], -2.0);
}

// Z's thumb runs the other way from its value: +2 at the top (position 0).
TEST_F(SurfacePageTest, TypedZMovesItsThumbTheOtherWay) {
    // The position is (2 - Z) * 1000: 1.5 gives 500, -0.5 gives 2500 and 0.25 gives 1750.
    const std::pair<const char*, int> cases[] = {{"1.5", 500}, {"-0.5", 2500}, {"0.25", 1750}};
    for (auto [text, thumb] : cases) {
        ReplaceText(Item(ZField), text);
        EXPECT_EQ(ThumbOf(page, ZTrackbar), thumb) << "Z " << text;
    }
    EXPECT_EQ(surface->CurrentValues[SurfaceZ], 0.25);
}

// Each angle has its own field and trackbar: a drag or a typed value of one
// changes that angle alone.
TEST_F(SurfacePageTest, EachAngleHasItsOwnFieldAndTrackbar) {
    struct Angle {
        const char* Name;
        int Parameter, Field, Trackbar;
    };
    const Angle angles[] = {{"A", SurfaceAngleA, AngleAField, AngleATrackbar},
                            {"B", SurfaceAngleB, AngleBField, AngleBTrackbar},
                            {"C", SurfaceAngleC, AngleCField, AngleCTrackbar}};
    // The positions used are 400, 1100 and 1800, that is 40, 110 and 180 degrees. They differ from
    // angle to angle, so a control wired to the wrong angle shows up, and three digits hold them
    // without rounding.
    int position = 400;
    for (const Angle& angle : angles) {
        // This copy is taken anew for each angle, so it includes the 12.5 typed into the angles
        // handled before.
        const std::vector<double> before = surface->CurrentValues;
        DragTrackbar(Item(angle.Trackbar), position);
        EXPECT_EQ(FieldText(page, angle.Field), FormatNumber(position / 10.0)) << angle.Name;
        // The loop relies on the parameter indices of the three angles being consecutive, from A
        // to C.
        for (int i = SurfaceAngleA; i <= SurfaceAngleC; ++i) {
            const double expected = i == angle.Parameter ? position / 10.0 : before[i];
            EXPECT_EQ(surface->CurrentValues[i], expected) << angle.Name << " dragged, angle " << i;
        }
        ReplaceText(Item(angle.Field), "12.5");
        EXPECT_EQ(ThumbOf(page, angle.Trackbar), 125) << angle.Name;
        EXPECT_EQ(surface->CurrentValues[angle.Parameter], 12.5) << angle.Name;
        position += 700;
    }
    // A and B must still show 12.5 after the later angles were dragged and typed.
    EXPECT_EQ(FieldText(page, AngleAField), "12.5");
    EXPECT_EQ(FieldText(page, AngleBField), "12.5");
}

TEST_F(SurfacePageTest, TypedValuesTakeEffectKeyByKey) {
    const WindowHandle x = Item(XField);
    ReplaceText(x, "");
    // A lone minus sign is an unfinished number and counts as 0. The next keys are added behind
    // it, so the field then reads -0.5.
    TypeText(x, "-");
    EXPECT_EQ(surface->CurrentValues[SurfaceX], 0.0);
    TypeText(x, "0.5");
    EXPECT_EQ(surface->CurrentValues[SurfaceX], -0.5);

    // Letters store 0 and the paired thumb goes to the position of 0.
    ReplaceText(Item(AngleAField), "abc");
    EXPECT_EQ(surface->CurrentValues[SurfaceAngleA], 0.0);
    EXPECT_EQ(ThumbOf(page, AngleATrackbar), 0);
    // Beyond the range: stored as typed, the thumb stops at the end.
    ReplaceText(Item(AngleAField), "500");
    EXPECT_EQ(surface->CurrentValues[SurfaceAngleA], 500.0);
    EXPECT_EQ(ThumbOf(page, AngleATrackbar), 3600);
}

TEST_F(SurfacePageTest, PadClickAtTheCentreSetsXAndYToZero) {
    // Both values start away from 0, so the zeros checked below can come from nothing but the
    // click.
    ReplaceText(Item(XField), "0.7");
    ReplaceText(Item(YField), "-0.4");
    MouseDown(PadCentre(), MouseButton::Left);
    MouseUp(PadCentre(), MouseButton::Left);
    EXPECT_EQ(FieldText(page, XField), "0.");
    EXPECT_EQ(FieldText(page, YField), "0.");
    EXPECT_EQ(surface->CurrentValues[SurfaceX], 0.0);
    EXPECT_EQ(surface->CurrentValues[SurfaceY], 0.0);
}

TEST_F(SurfacePageTest, PadDragKeepsGoingPastItsEdgesUntilRelease) {
    const Rect r = Pad();
    const Point centre = PadCentre();
    MouseDown(centre, MouseButton::Left);
    // Right edge is X = +1, top edge Y = +1; beyond them the values go on.
    MouseMoveTo(Point{r.Right + (r.Right - r.Left) / 2, r.Top - (r.Bottom - r.Top) / 2});
    EXPECT_GT(surface->CurrentValues[SurfaceX], 1.0);
    EXPECT_GT(surface->CurrentValues[SurfaceY], 1.0);
    MouseUp(Point{r.Right + 10, r.Top - 10}, MouseButton::Left);
    // Read after the release, because the button goes up at another point than the last move.
    // Moving back to the centre would bring X to 0 if the drag were still running.
    const double x = surface->CurrentValues[SurfaceX];
    // After the release moves change nothing.
    MouseMoveTo(centre);
    EXPECT_EQ(surface->CurrentValues[SurfaceX], x);
}

TEST_F(SurfacePageTest, PadEdgeColumnAndTopRowStartNoDrag) {
    ReplaceText(Item(XField), "0.7");
    ReplaceText(Item(YField), "0.2");
    const Rect r = Pad();
    const Point centre = PadCentre();
    // Each press is centred on the other axis, so it tests one edge at a time. Had a drag started,
    // the move to the centre would have replaced 0.7 and 0.2 with 0.
    for (Point press : {Point{r.Left, centre.Y}, Point{centre.X, r.Top}}) {
        MouseDown(press, MouseButton::Left);
        MouseMoveTo(centre);
        MouseUp(centre, MouseButton::Left);
        EXPECT_EQ(FieldText(page, XField), "0.7");
        EXPECT_EQ(FieldText(page, YField), "0.2");
    }
    // One pixel further in does start one.
    MouseDown(Point{r.Left + 1, centre.Y}, MouseButton::Left);
    MouseUp(Point{r.Left + 1, centre.Y}, MouseButton::Left);
    // One pixel inside the left edge is just short of -1: with a half width of 50 pixels it is
    // -49/50 = -0.98.
    EXPECT_LT(surface->CurrentValues[SurfaceX], -0.9);
}

TEST_F(SurfacePageTest, DetailLevelTypedGivesTheGridAtTheNextFrame) {
    ReplaceText(Item(DetailField), "8");
    EXPECT_EQ(ThumbOf(page, DetailTrackbar), 8);
    Settle();
    EXPECT_EQ(surface->DetailLevel, 8);
    // A detail level of n gives (n + 1) * (n + 1) vertices: 9 * 9 = 81 for level 8, and 5 * 5 = 25
    // for level 4 below.
    EXPECT_EQ(surface->Vertices.size(), 81u);

    // Above the trackbar's range: used as typed, the thumb at 64.
    ReplaceText(Item(DetailField), "100");
    EXPECT_EQ(ThumbOf(page, DetailTrackbar), 64);
    // The thumb follows the typed text at once, but the surface takes up the new level when a
    // frame runs.
    Settle();
    EXPECT_EQ(surface->DetailLevel, 100);

    DragTrackbar(Item(DetailTrackbar), 4);
    EXPECT_EQ(FieldText(page, DetailField), "4");
    Settle();
    EXPECT_EQ(surface->Vertices.size(), 25u);
}

TEST_F(SurfacePageTest, ViewDragRefreshesTheOpenPage) {
    // A drag with Ctrl held moves the surface; its page shows the new X.
    const int width = GetClientRect(MainWindow).Right;
    const Point from = testsupport::ClientPoint(MainWindow, 50, 50);
    const Point to = testsupport::ClientPoint(MainWindow, 50 + width / 10, 50);
    MouseDown(from, MouseButton::Left, MK_CONTROL);
    MouseMoveTo(to, MK_CONTROL);
    MouseUp(to, MouseButton::Left, MK_CONTROL);
    // The inner division stays in whole pixels to match the distance really dragged: a width of
    // 805 moves 80 pixels, and 2 * 80 / 805 shows as 0.199.
    const double expected = 2.0 * (width / 10) / width;
    EXPECT_EQ(FieldText(page, XField), FormatNumber(expected));
}

} // namespace
} // namespace editortest
