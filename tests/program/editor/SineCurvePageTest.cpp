// The Sine Curve through the editor: the effects menu, its page, drags in the
// view, presets and the drawn frame.
#include "EditorProgram.h"

#include "effects/SineCurveEffect.h"
#include "pagekit/NumberText.h"
#include "resources/SineCurvePageTemplate.h"

#include <cmath>

namespace editortest {
namespace {

using namespace sinecurvepage;
using formats::DecodedBitmap;

using Strings = std::vector<std::string>;

// Drives a Sine Curve effect through the editor's own controls and checks the outcome in three
// places: the page's field texts, the effect object, and the surface's vertices or drawn frame.
// SetUp leaves a new surface with the effect selected and its page open, so the tests start from
// the default values. The page handle and the effect pointer refer to things the editor owns; the
// fixture frees neither.
class SineCurvePageTest : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        sineItem = NewSurfaceWithSineCurve();
        Select(sineItem);
        page = Page("Sine Curve Properties");
        // A fatal failure here ends SetUp before sine is set, and GoogleTest then skips the test
        // body, so no test runs with a null effect. The cast below is unchecked and relies on the
        // sine curve being the first effect of the first surface.
        ASSERT_TRUE(page);
        sine = static_cast<SineCurveEffect*>(SurfaceList->Effects);
    }
    WindowHandle Item(int id) const { return GetDialogItem(page, id); }

    TreeItem sineItem = 0;
    WindowHandle page;
    SineCurveEffect* sine = nullptr;
};

TEST_F(SineCurvePageTest, OpensWithTheDefaults) {
    const std::pair<int, const char*> fields[] = {{XField, "0."},     {YField, "0.5"},
                                                  {ZField, "0."},     {WavelengthField, "1.5"},
                                                  {AngleField, "0."}, {RateField, "0.25"}};
    for (auto [id, text] : fields)
        EXPECT_EQ(FieldText(page, id), text) << "field " << id;
    // Thumbs are whole numbers, so fractions are scaled and negative ranges shifted. Wavelength
    // 1.5 sits at 1.5 * 1000 = 1500, Rate 0.25 at (0.25 + 1) * 1000 = 1250. Y runs backwards, with
    // larger values at lower positions: (2 - 0.5) * 1000 = 1500.
    const std::pair<int, int> thumbs[] = {
        {YTrackbar, 1500}, {WavelengthTrackbar, 1500}, {AngleTrackbar, 0}, {RateTrackbar, 1250}};
    for (auto [id, position] : thumbs)
        EXPECT_EQ(ThumbOf(page, id), position) << "trackbar " << id;
    EXPECT_EQ(ComboTexts(Item(MethodList)),
              (Strings{"Disabled", "Addition", "Multiplication", "Maximum", "Minimum"}));
    EXPECT_EQ(ComboGetCurSel(Item(MethodList)), 1);
}

TEST_F(SineCurvePageTest, TrackbarsStoreThreeDigitValues) {
    // Position 1234 means 1.234, which is rounded to three digits before it is stored. The thumb
    // then follows the stored value back to 1230, so field, effect and thumb agree.
    DragTrackbar(Item(WavelengthTrackbar), 1234, 4);
    EXPECT_EQ(FieldText(page, WavelengthField), "1.23");
    EXPECT_DOUBLE_EQ(sine->CurrentValues[SineCurveWavelength], 1.23);
    EXPECT_EQ(ThumbOf(page, WavelengthTrackbar), 1230);

    DragTrackbar(Item(YTrackbar), 0);
    EXPECT_EQ(FieldText(page, YField), "2.");
    DragTrackbar(Item(RateTrackbar), 0);
    EXPECT_EQ(FieldText(page, RateField), "-1.");
    DragTrackbar(Item(AngleTrackbar), 3600);
    EXPECT_EQ(FieldText(page, AngleField), "360");

    // A typed Rate moves its thumb by the reverse mapping, truncated.
    ReplaceText(Item(RateField), "0.1239");
    // (0.1239 + 1) * 1000 = 1123.9, which rounding would have turned into 1124.
    EXPECT_EQ(ThumbOf(page, RateTrackbar), 1123);
}

TEST_F(SineCurvePageTest, MethodListSetsTheMethod) {
    ChooseComboEntry(Item(MethodList), 0);
    EXPECT_EQ(sine->Method, MethodDisabled);
    Settle();
    // The amplitude is still 0.5 here, so flat vertices show that the method switched the effect
    // off.
    for (const GridVector& v : SurfaceList->Vertices)
        EXPECT_EQ(v.y, 0.0f);
    ChooseComboEntry(Item(MethodList), 3);
    EXPECT_EQ(sine->Method, MethodMaximum);
}

TEST_F(SineCurvePageTest, PadDragsXAndZWithDownAsPlusZ) {
    const Rect r = GetWindowRect(Item(PositionPad));
    const Point centre{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    MouseDown(centre, MouseButton::Left);
    EXPECT_EQ(FieldText(page, XField), "0.");
    EXPECT_EQ(FieldText(page, ZField), "0.");
    const int hx = (r.Right - r.Left) / 2;
    const int hy = (r.Bottom - r.Top) / 2;
    MouseMoveTo(Point{centre.X - hx / 2, centre.Y + hy});
    MouseUp(Point{centre.X - hx / 2, centre.Y + hy}, MouseButton::Left);
    // The offset from the centre is divided by half the pad's width. The halving is repeated in
    // integers as for the mouse position: with hx = 75 the pointer moves 37 pixels and X is -37 /
    // 75, not -0.5.
    EXPECT_EQ(FieldText(page, XField), FormatNumber(static_cast<double>(-(hx / 2)) / hx));
    EXPECT_EQ(FieldText(page, ZField), "1.");
}

TEST_F(SineCurvePageTest, ZeroWavelengthFromTheTrackbarDrawsWithoutBreaking) {
    DragTrackbar(Item(WavelengthTrackbar), 0);
    EXPECT_EQ(FieldText(page, WavelengthField), "0.");
    ASSERT_TRUE(testsupport::PumpFrames(2));
    // NaN compares unequal to everything, so this also catches a division by the zero wavelength
    // that reached the vertices.
    for (const GridVector& v : SurfaceList->Vertices)
        EXPECT_EQ(v.y, 0.0f);
}

// Without keys a drag moves X and Z, with Ctrl Y; the open page follows.
TEST_F(SineCurvePageTest, DragInTheViewMovesTheEffectAndRefreshesItsPage) {
    const int width = GetClientRect(MainWindow).Right;
    const int step = width / 10;
    const Point from = testsupport::ClientPoint(MainWindow, 40, 40);
    const Point to = testsupport::ClientPoint(MainWindow, 40 + step, 40 + step);
    MouseDown(from, MouseButton::Left);
    MouseMoveTo(to);
    MouseUp(to, MouseButton::Left);
    // Both axes are scaled by the window's width, so equal pixel steps give equal X and Z. At a
    // width of 800 the step is 80 and the move 2 * 80 / 800 = 0.2.
    const std::string moved = FormatNumber(2.0 * step / width);
    EXPECT_EQ(FieldText(page, XField), moved);
    EXPECT_EQ(FieldText(page, ZField), moved);
    EXPECT_EQ(FieldText(page, YField), "0.5");

    // Dragging upwards with Ctrl raises it.
    MouseDown(to, MouseButton::Left, MK_CONTROL);
    MouseMoveTo(from, MK_CONTROL);
    MouseUp(from, MouseButton::Left, MK_CONTROL);
    // The way back is diagonal too, yet with Ctrl its horizontal part is dropped: Y rises by the
    // upward step and X stays.
    EXPECT_EQ(FieldText(page, YField), FormatNumber(0.5 + 2.0 * step / width));
    EXPECT_EQ(FieldText(page, XField), moved);
}

// The whole road: the wave shows in the drawn frame, and a preset glides it.
TEST_F(SineCurvePageTest, WaveIsDrawnAndGlidesToAPreset) {
    // A rate of 0 keeps the wave from travelling between the two captures, so the amplitude is
    // what differs.
    ReplaceText(Item(RateField), "0");
    ASSERT_TRUE(testsupport::PumpFrames(2));
    const DecodedBitmap waved = testsupport::MainFrame();
    ReplaceText(Item(YField), "0");
    ASSERT_TRUE(testsupport::PumpFrames(2));
    const DecodedBitmap flat = testsupport::MainFrame();
    ASSERT_EQ(waved.Rgba.size(), flat.Rgba.size());
    EXPECT_NE(waved.Rgba, flat.Rgba) << "the wave changes the picture";

    Click(hw::NewPresetButton);
    Click(hw::ApplyPresetButton); // Position 1: amplitude 0
    ReplaceText(Item(YField), "0.8");
    ReplaceText(Item(AngleField), "45");
    Click(hw::NewPresetButton);
    Click(hw::ApplyPresetButton); // Position 2: amplitude 0.8, angle 45
    // Position 2 is current, so choosing entry 0 is a real change and starts a glide. Both fields
    // must read zero at the same moment, within 3 s.
    ChooseComboEntry(Control(hw::PresetCombo), 0);
    EXPECT_TRUE(testsupport::PumpUntilFor(
        [&] { return FieldText(page, YField) == "0." && FieldText(page, AngleField) == "0."; },
        3.0));
}

} // namespace
} // namespace editortest
