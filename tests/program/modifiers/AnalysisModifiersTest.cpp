// What the analysis of a wave input drives: the pitch method chosen on the
// "Wave Sources" page, read by the title and the Frequency modifiers. Sound
// is fed from a thread of the test's own, as the capture would.
#include "ModifierProgram.h"

#include "input/PitchTracker.h"
#include "modifiers/FrequencyModifier.h"
#include "resources/FrequencyPageTemplate.h"
#include "resources/WaveSourcesPageTemplate.h"
#include "support/TestSignals.h"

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

} // namespace
} // namespace modifiertest
