// The scene's glide: its time and curve on the "Presets" page, and the
// transitions that follow them on the frame clock.
#include "GlideProgram.h"

namespace editortest {
namespace {

TEST_F(GlideTest, SmoothGlideOfFourSecondsIsHalfWayAtTwoAndSlowerNearBothEndsThanLinear) {
    MakeAnglePresets({90, 30});
    SetGlide("4", "Smooth");
    FocusControl(MainWindow);
    PressKey('1');
    const std::vector<GlideFrame> frames = RecordGlide(30, 90, 10);
    ASSERT_GT(frames.size(), 3u);

    int nearStart = 0;
    int nearEnd = 0;
    for (const GlideFrame& frame : frames) {
        ASSERT_NEAR(frame.Share, SmoothShare(frame.Seconds, 4), 1e-9) << "at " << frame.Seconds;
        if (frame.Seconds > 0 && frame.Seconds < 1) {
            EXPECT_LT(frame.Share, LinearShare(frame.Seconds, 4)) << "at " << frame.Seconds;
            ++nearStart;
        } else if (frame.Seconds > 3 && frame.Seconds < 4) {
            EXPECT_GT(frame.Share, LinearShare(frame.Seconds, 4)) << "at " << frame.Seconds;
            ++nearEnd;
        }
    }
    EXPECT_GT(nearStart, 0);
    EXPECT_GT(nearEnd, 0);
    // Half way at 2 s: below before it, above after it.
    const auto half = std::find_if(frames.begin(), frames.end(),
                                   [](const GlideFrame& frame) { return frame.Seconds >= 2; });
    ASSERT_NE(half, frames.begin());
    ASSERT_NE(half, frames.end());
    EXPECT_LT(std::prev(half)->Share, 0.5);
    EXPECT_GE(half->Share, 0.5);
    // Four seconds of frames, no more.
    const auto end = std::find_if(frames.begin(), frames.end(),
                                  [](const GlideFrame& frame) { return frame.Share == 1.0; });
    ASSERT_NE(end, frames.begin());
    ASSERT_NE(end, frames.end());
    // The clock counts whole milliseconds; the sums may round differently.
    EXPECT_GT(end->Seconds, 4.0 - 1e-9);
    EXPECT_LT(std::prev(end)->Seconds, 4.0 - 1e-9);
}

TEST_F(GlideTest, PageShowsTheSceneDefaultsAndGlideZeroJumpsInOneFrame) {
    MakeAnglePresets({90, 30});
    const WindowHandle page = OpenPresetsPage();
    ASSERT_TRUE(page);
    // The page of no tree item.
    EXPECT_EQ(TreeGetSelection(Tree()), 0);
    EXPECT_EQ(FieldText(page, psp::GlideField), "1.");
    EXPECT_EQ(ThumbOf(page, psp::GlideTrackbar), 10);
    EXPECT_EQ(ComboGetText(GetDialogItem(page, psp::CurvePicker),
                           ComboGetCurSel(GetDialogItem(page, psp::CurvePicker))),
              "Linear");

    // Beyond the range the glide takes its end.
    ReplaceText(GetDialogItem(page, psp::GlideField), "25");
    EXPECT_EQ(ThumbOf(page, psp::GlideTrackbar), 100);
    DragTrackbar(GetDialogItem(page, psp::GlideTrackbar), 0);
    EXPECT_EQ(FieldText(page, psp::GlideField), "0.");

    FocusControl(MainWindow);
    PressKey('1');
    ASSERT_TRUE(testsupport::PumpFrames(1));
    EXPECT_EQ(SurfaceList->CurrentValues[SurfaceAngleA], 90.0);
    ASSERT_TRUE(testsupport::PumpFrames(1));
    EXPECT_FALSE(TransitionActive);
}

} // namespace
} // namespace editortest
