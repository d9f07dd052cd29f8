// Preset glides watched frame by frame on the frame clock: the "Presets" page
// that sets them, a surface with two stored angles to glide between, and the
// record of a glide.
#pragma once

#include "EditorProgram.h"

#include "resources/PresetSettingsPageTemplate.h"
#include "resources/SurfacePageTemplate.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace editortest {

namespace psp = presetsettingspage;

// One frame of a glide: the frame time summed since the preset was chosen,
// and how far the value has come, 0 at the old value and 1 at the new one.
struct GlideFrame {
    double Seconds = 0;
    double Share = 0;
};

class GlideTest : public EditorTest {
  protected:
    // A surface whose angle A is stored under Positions 1, 2, ... with the
    // angles given; the last preset is current and holds the last angle.
    void MakeAnglePresets(std::vector<int> angles) {
        Select(NewSurface());
        const WindowHandle page = Page("Surface Properties");
        ASSERT_TRUE(page);
        for (int angle : angles) {
            Click(hw::NewPresetButton);
            DragTrackbar(GetDialogItem(page, surfacepage::AngleATrackbar), angle * 10);
            Click(hw::ApplyPresetButton);
        }
        ASSERT_EQ(SurfaceList->CurrentValues[SurfaceAngleA], angles.back());
    }
    // Opens the "Presets" page with the Glide button and answers it.
    static WindowHandle OpenPresetsPage() {
        Click(hw::GlideButton);
        return Page("Presets");
    }
    // Glide seconds typed and the curve chosen on the "Presets" page.
    static void SetGlide(const std::string& seconds, const std::string& curve) {
        const WindowHandle page = OpenPresetsPage();
        ASSERT_TRUE(page);
        ReplaceText(GetDialogItem(page, psp::GlideField), seconds);
        const WindowHandle curves = GetDialogItem(page, psp::CurvePicker);
        const std::vector<std::string> names = ComboTexts(curves);
        const auto at = std::find(names.begin(), names.end(), curve);
        ASSERT_NE(at, names.end()) << curve;
        ChooseComboEntry(curves, static_cast<int>(at - names.begin()));
        Settle();
    }
    // Runs frames until the running glide of the surface's angle A from one
    // value to another ends, for up to limit seconds, and records each one;
    // with begun, the glide's first frame has run already and is recorded
    // first.
    static std::vector<GlideFrame> RecordGlide(double from, double to, double limit,
                                               bool begun = false) {
        std::vector<GlideFrame> frames;
        double seconds = 0;
        auto record = [&] {
            seconds += FrameSeconds;
            const double value = SurfaceList->CurrentValues[SurfaceAngleA];
            frames.push_back({seconds, (value - from) / (to - from)});
        };
        if (begun)
            record();
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
        while (TransitionActive && std::chrono::steady_clock::now() < deadline) {
            if (!testsupport::PumpFrames(1))
                break;
            record();
        }
        EXPECT_FALSE(TransitionActive) << "the glide did not end within " << limit << " s";
        return frames;
    }
};

// The share of the new value a glide of that many seconds has reached at
// that time, along a straight line or a smoothstep.
inline double LinearShare(double seconds, double glide) {
    return std::min(1.0, seconds / glide);
}
inline double SmoothShare(double seconds, double glide) {
    const double p = LinearShare(seconds, glide);
    return p * p * (3 - 2 * p);
}

} // namespace editortest
