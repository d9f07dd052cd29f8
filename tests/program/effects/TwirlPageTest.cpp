// The Twirl's "Curl Properties" page: its fields act only while they have the
// focus, so what its trackbars, its pad, the view and refreshes give keeps its
// full resolution.
#include "EffectPages.h"

#include "effects/TwirlEffect.h"
#include "pagekit/NumberText.h"
#include "resources/TwirlPageTemplate.h"

namespace effecttest {
namespace {

using namespace twirlpage;

class TwirlPageTest : public EffectPageTest {
  protected:
    void SetUp() override {
        EffectPageTest::SetUp();
        twirl = NewEffect<TwirlEffect>("Twirl", "Curl Properties");
    }
    TwirlEffect* twirl = nullptr;
};

TEST_F(TwirlPageTest, TypedAnglesSetTheThumbTruncatedBeforeTheMiddleIsAdded) {
    struct Case {
        const char* Typed;
        double Stored;
        int Thumb;
    };
    const Case cases[] = {
        {"90", 90, 4500},         {"-360", -360, 0},      {"-0.05", -0.05, 3600},
        {"-90.05", -90.05, 2700}, {"12.34", 12.34, 3723}, {"999", 999, 7200},
    };
    for (const Case& c : cases) {
        ReplaceText(Item(AngleField), c.Typed);
        EXPECT_DOUBLE_EQ(twirl->CurrentValues[TwirlAngle], c.Stored) << c.Typed;
        EXPECT_EQ(ThumbOf(page, AngleTrackbar), c.Thumb) << c.Typed;
    }
    // A typed Rate of Falloff is kept as typed, past the trackbar's end too.
    ReplaceText(Item(FalloffField), "12.345");
    EXPECT_DOUBLE_EQ(twirl->CurrentValues[TwirlFalloff], 12.345);
    EXPECT_EQ(ThumbOf(page, FalloffTrackbar), 5000);
}

TEST_F(TwirlPageTest, ADragInTheViewKeepsItsFullValue) {
    const int width = GetClientRect(MainWindow).Right;
    // A step whose value has more than 3 digits.
    int step = width / 7;
    while (ParseNumber(FormatNumber(2.0 * step / width)) == 2.0 * step / width)
        ++step;
    const Point from = testsupport::ClientPoint(MainWindow, 30, 30);
    const Point to = testsupport::ClientPoint(MainWindow, 30 + step, 30);
    MouseDown(from, MouseButton::Left);
    MouseMoveTo(to);
    MouseUp(to, MouseButton::Left);
    const double moved = 2.0 * step / width;
    EXPECT_EQ(FieldText(page, pagecontrols::XField), FormatNumber(moved));
    EXPECT_DOUBLE_EQ(twirl->CurrentValues[TwirlX], moved);
    EXPECT_NE(twirl->CurrentValues[TwirlX], ParseNumber(FormatNumber(moved)));
}

// A preset glide refreshes the page every frame; its values stay exact to the
// end, where every other page leaves them rounded to their texts.
TEST_F(TwirlPageTest, APresetGlideEndsOnTheExactStoredValues) {
    DragTrackbar(Item(FalloffTrackbar), 1234);
    DragTrackbar(Item(AngleTrackbar), 4321);
    Click(hw::NewPresetButton);
    Click(hw::ApplyPresetButton); // Position 1: 1.234, 72.1 degrees
    DragTrackbar(Item(FalloffTrackbar), 4567);
    DragTrackbar(Item(AngleTrackbar), 777);
    Click(hw::NewPresetButton);
    Click(hw::ApplyPresetButton); // Position 2
    ChooseComboEntry(Control(hw::PresetCombo), 0);
    ASSERT_TRUE(TransitionActive);
    ASSERT_TRUE(testsupport::PumpUntilFor([] { return !TransitionActive; }, 3.0));
    EXPECT_EQ(FieldText(page, FalloffField), "1.23");
    EXPECT_EQ(FieldText(page, AngleField), "72.1");
    EXPECT_DOUBLE_EQ(twirl->CurrentValues[TwirlFalloff], 1234 * 0.001);
    EXPECT_DOUBLE_EQ(twirl->CurrentValues[TwirlAngle], 4321 * 0.1 - 360);
}

} // namespace
} // namespace effecttest
