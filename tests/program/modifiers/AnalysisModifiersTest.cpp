// What the analysis of a wave input drives: the pitch method chosen on the
// "Wave Sources" page, read by the title and the Frequency modifiers. Sound
// is fed from a thread of the test's own, as the capture would.
#include "ModifierProgram.h"

#include "input/PitchTracker.h"
#include "modifiers/FrequencyModifier.h"
#include "modifiers/LevelModifier.h"
#include "resources/FrequencyPageTemplate.h"
#include "resources/LevelPageTemplate.h"
#include "resources/WaveSourcesPageTemplate.h"
#include "support/TestSignals.h"

#include <chrono>
#include <cmath>
#include <cstdlib>

namespace modifiertest {
namespace {

class AnalysisModifiersTest : public ModifierProgramTest {
  protected:
    static void FeedSound(const std::vector<std::uint8_t>& sound) {
        inputtest::OnDeviceThread([&] {
            for (std::size_t at = 0; at + WaveBlockBytes <= sound.size(); at += WaveBlockBytes)
                EXPECT_TRUE(headless::FeedWaveBlock(0, &sound[at]));
        });
        Settle();
    }
    // Chooses the pitch method of "Line In" on the "Wave Sources" page.
    void ChoosePitchMethod(const std::string& method) {
        const WindowHandle page = OpenSourcesPage("Wave Sources");
        ChooseSource(page, "Line In");
        Choose(page, wavesourcespage::PitchMethodList, method);
        Settle();
    }
    // Runs frames for at least that long.
    static void PumpFor(double seconds) {
        const auto start = std::chrono::steady_clock::now();
        testsupport::PumpUntilFor(
            [&] {
                return std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
                           .count() >= seconds;
            },
            seconds + 5);
    }
    static double TitleNumber() { return std::atof(GetWindowText(MainWindow).c_str()); }
};

TEST_F(AnalysisModifiersTest, ThePitchMethodOfAnInputSetsItsTitleAndItsFrequencyModifiers) {
    using namespace frequencypage;
    const TreeItem sineItem = NewSurfaceWith("Sine Curve");
    Effect* sine = ObjectOf<Effect>(sineItem);
    const WindowHandle page = OpenPage(NewModifier(sineItem, "Frequency"), "Midi Properties");
    Choose(page, pagecontrols::InputPicker, "Line In");
    Choose(page, pagecontrols::ParameterList, "Y Position");
    EnableInput("Wave Sources", "Line In");

    // Classic by default: the title and the modifier read the classic
    // tracker's number, which runs well above the tone.
    const std::vector<std::uint8_t> tone = testsupport::Tone(440, -6, 0.5);
    PitchTracker classic;
    double today = 0;
    for (std::size_t at = 0; at + WaveBlockBytes <= tone.size(); at += WaveBlockBytes)
        today = classic.Step(&tone[at]);
    FeedSound(tone);
    EXPECT_EQ(TitleNumber(), std::trunc(today));
    EXPECT_GT(today, 440 * 1.1);
    EXPECT_NEAR(Added(*sine, 1), -1 + 2 * (today - 100) / 900, 1e-9);

    const WindowHandle sources = OpenSourcesPage("Wave Sources");
    ChooseSource(sources, "Line In");
    EXPECT_EQ(ChosenIn(sources, wavesourcespage::PitchMethodList), "Classic");
    ChoosePitchMethod("Accurate");
    FeedSound(tone);
    EXPECT_NEAR(TitleNumber(), 440, 4.4);
    EXPECT_NEAR(Added(*sine, 1), -1 + 2 * (440.0 - 100) / 900, 2 * 4.4 / 900);

    // Noise has no pitch: below the low end, and the title reads 0.
    FeedSound(testsupport::Noise(0.5));
    EXPECT_EQ(Added(*sine, 1), -1.0);
    EXPECT_EQ(GetWindowText(MainWindow), "0");

    // Back to Classic: today's number again.
    ChoosePitchMethod("Classic");
    classic = PitchTracker{};
    for (std::size_t at = 0; at + WaveBlockBytes <= tone.size(); at += WaveBlockBytes)
        today = classic.Step(&tone[at]);
    FeedSound(tone);
    EXPECT_EQ(TitleNumber(), std::trunc(today));
}

// Low Param and High Param equal to the level range, so the value added is
// the level followed, in dB.
TEST_F(AnalysisModifiersTest, ALevelModifierFollowsTheLoudnessWithItsAttackAndRelease) {
    using namespace levelpage;
    const TreeItem sineItem = NewSurfaceWith("Sine Curve");
    Effect* sine = ObjectOf<Effect>(sineItem);
    const WindowHandle page = OpenPage(NewModifier(sineItem, "Level"), "Level Properties");
    EXPECT_EQ(ListOf(page, pagecontrols::InputPicker), (Strings{"Line In", "< none >"}));
    Choose(page, pagecontrols::InputPicker, "Line In");
    Choose(page, pagecontrols::ParameterList, "Y Position");
    Type(page, LowParamField, "-40");
    Type(page, HighParamField, "0");
    Type(page, ReleaseField, "2");
    EXPECT_EQ(GetWindowText(GetDialogItem(page, AttackField)), "1.e-002");
    // Nothing heard yet: silence, below the low end.
    Settle();
    EXPECT_EQ(Added(*sine, 1), -40.0);
    EnableInput("Wave Sources", "Line In");

    FeedSound(testsupport::Tone(512, -6, 0.25));
    PumpFor(0.05);
    EXPECT_NEAR(Added(*sine, 1), -6.0, 1.0);

    // A fall takes the Release time: two seconds in, still far from -30.
    FeedSound(testsupport::Tone(512, -30, 0.25));
    EXPECT_GT(Added(*sine, 1), -20.0);
    // The trackbar sets a shorter one, which then passes.
    const WindowHandle again = OpenPage(Children(sineItem).front(), "Level Properties");
    DragTrackbar(GetDialogItem(again, ReleaseTrackbar), 100);
    EXPECT_EQ(GetWindowText(GetDialogItem(again, ReleaseField)), "0.1");
    PumpFor(0.15);
    EXPECT_NEAR(Added(*sine, 1), -30.0, 1.0);

    // Above the high end the value holds at High Param; silence goes below
    // the low end, however low that is typed.
    Type(again, HighLevelField, "-12");
    Type(again, HighParamField, "5");
    FeedSound(testsupport::Tone(512, -6, 0.25));
    PumpFor(0.15);
    EXPECT_EQ(Added(*sine, 1), 5.0);
    Type(again, LowLevelField, "-500");
    FeedSound(std::vector<std::uint8_t>(WaveBlockBytes * 4, 128));
    PumpFor(0.2);
    EXPECT_EQ(Added(*sine, 1), -40.0);
}

} // namespace
} // namespace modifiertest
