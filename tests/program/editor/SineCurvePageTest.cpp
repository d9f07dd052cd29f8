// The Sine Curve through the editor: the effects menu, its page, drags in the
// view, presets and the drawn frame.
#include "EditorProgram.h"

#include "effects/SineCurveEffect.h"
#include "ui/PageConventions.h"

#include <cmath>

namespace editortest {
namespace {

using Strings = std::vector<std::string>;

class SineCurvePageTest : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        sineItem = NewSurfaceWithSineCurve();
        Select(sineItem);
        page = Page("Sine Curve Properties");
        ASSERT_TRUE(page);
        sine = static_cast<SineCurveEffect*>(SurfaceList->Effects);
    }
    WindowHandle Item(int id) const { return GetDialogItem(page, id); }

    TreeItem sineItem = 0;
    WindowHandle page;
    SineCurveEffect* sine = nullptr;
};

TEST_F(SineCurvePageTest, OpensWithTheDefaults) {
    const std::pair<int, const char*> fields[] = {{1001, "0."},  {1002, "0.5"}, {1003, "0."},
                                                  {1013, "1.5"}, {1029, "0."},  {1009, "0.25"}};
    for (auto [id, text] : fields)
        EXPECT_EQ(FieldText(page, id), text) << "field " << id;
    const std::pair<int, int> thumbs[] = {{1000, 1500}, {1061, 1500}, {1028, 0}, {1008, 1250}};
    for (auto [id, position] : thumbs)
        EXPECT_EQ(ThumbOf(page, id), position) << "trackbar " << id;
    EXPECT_EQ(ComboTexts(Item(1059)),
              (Strings{"Disabled", "Addition", "Multiplication", "Maximum", "Minimum"}));
    EXPECT_EQ(ComboGetCurSel(Item(1059)), 1);
}

TEST_F(SineCurvePageTest, TrackbarsStoreThreeDigitValues) {
    DragTrackbar(Item(1061), 1234, 4);
    EXPECT_EQ(FieldText(page, 1013), "1.23");
    EXPECT_DOUBLE_EQ(sine->CurrentValues[SineCurveWavelength], 1.23);
    EXPECT_EQ(ThumbOf(page, 1061), 1230);

    DragTrackbar(Item(1000), 0);
    EXPECT_EQ(FieldText(page, 1002), "2.");
    DragTrackbar(Item(1008), 0);
    EXPECT_EQ(FieldText(page, 1009), "-1.");
    DragTrackbar(Item(1028), 3600);
    EXPECT_EQ(FieldText(page, 1029), "360");

    // A typed Rate moves its thumb by the reverse mapping, truncated.
    ReplaceText(Item(1009), "0.1239");
    EXPECT_EQ(ThumbOf(page, 1008), 1123);
}

TEST_F(SineCurvePageTest, MethodListSetsTheMethod) {
    ChooseComboEntry(Item(1059), 0);
    EXPECT_EQ(sine->Method, MethodDisabled);
    Settle();
    for (const GridVector& v : SurfaceList->Vertices)
        EXPECT_EQ(v.y, 0.0f);
    ChooseComboEntry(Item(1059), 3);
    EXPECT_EQ(sine->Method, MethodMaximum);
}

TEST_F(SineCurvePageTest, PadDragsXAndZWithDownAsPlusZ) {
    const Rect r = GetWindowRect(Item(1026));
    const Point centre{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    MouseDown(centre, MouseButton::Left);
    EXPECT_EQ(FieldText(page, 1001), "0.");
    EXPECT_EQ(FieldText(page, 1003), "0.");
    const int hx = (r.Right - r.Left) / 2;
    const int hy = (r.Bottom - r.Top) / 2;
    MouseMoveTo(Point{centre.X - hx / 2, centre.Y + hy});
    MouseUp(Point{centre.X - hx / 2, centre.Y + hy}, MouseButton::Left);
    EXPECT_EQ(FieldText(page, 1001), FormatNumber(static_cast<double>(-(hx / 2)) / hx));
    EXPECT_EQ(FieldText(page, 1003), "1.");
}

TEST_F(SineCurvePageTest, ZeroWavelengthFromTheTrackbarDrawsWithoutBreaking) {
    DragTrackbar(Item(1061), 0);
    EXPECT_EQ(FieldText(page, 1013), "0.");
    ASSERT_TRUE(testsupport::PumpFrames(2));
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
    const std::string moved = FormatNumber(2.0 * step / width);
    EXPECT_EQ(FieldText(page, 1001), moved);
    EXPECT_EQ(FieldText(page, 1003), moved);
    EXPECT_EQ(FieldText(page, 1002), "0.5");

    // Dragging upwards with Ctrl raises it.
    MouseDown(to, MouseButton::Left, MK_CONTROL);
    MouseMoveTo(from, MK_CONTROL);
    MouseUp(from, MouseButton::Left, MK_CONTROL);
    EXPECT_EQ(FieldText(page, 1002), FormatNumber(0.5 + 2.0 * step / width));
    EXPECT_EQ(FieldText(page, 1001), moved);
}

// The whole road: the wave shows in the drawn frame, and a preset glides it.
TEST_F(SineCurvePageTest, WaveIsDrawnAndGlidesToAPreset) {
    ReplaceText(Item(1009), "0");
    ASSERT_TRUE(testsupport::PumpFrames(2));
    const DecodedBitmap waved = testsupport::MainFrame();
    ReplaceText(Item(1002), "0");
    ASSERT_TRUE(testsupport::PumpFrames(2));
    const DecodedBitmap flat = testsupport::MainFrame();
    ASSERT_EQ(waved.Rgba.size(), flat.Rgba.size());
    EXPECT_NE(waved.Rgba, flat.Rgba) << "the wave changes the picture";

    Click(NewPresetButtonId);
    Click(ApplyPresetButtonId); // Position 1: amplitude 0
    ReplaceText(Item(1002), "0.8");
    ReplaceText(Item(1029), "45");
    Click(NewPresetButtonId);
    Click(ApplyPresetButtonId); // Position 2: amplitude 0.8, angle 45
    ChooseComboEntry(Control(PresetListId), 0);
    EXPECT_TRUE(testsupport::PumpUntilFor(
        [&] { return FieldText(page, 1002) == "0." && FieldText(page, 1029) == "0."; }, 3.0));
}

} // namespace
} // namespace editortest
