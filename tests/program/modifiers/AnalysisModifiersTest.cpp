// What the analysis of a wave input drives: the pitch method chosen on the
// "Wave Sources" page, read by the title and the Frequency modifiers. Sound
// is fed from a thread of the test's own, as the capture would.
#include "ModifierProgram.h"

#include "input/PitchTracker.h"
#include "modifiers/BeatModifier.h"
#include "modifiers/FrequencyModifier.h"
#include "modifiers/LevelModifier.h"
#include "resources/BeatPageTemplate.h"
#include "resources/FrequencyPageTemplate.h"
#include "resources/LevelPageTemplate.h"
#include "resources/WaveSourcesPageTemplate.h"
#include "support/TestSignals.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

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

// MIDI real-time messages.
constexpr std::uint32_t MidiClock = 0xF8, MidiStart = 0xFA, MidiStop = 0xFC;

class BeatModifierTest : public AnalysisModifiersTest {
  protected:
    // A Beat on a Sine Curve's Y Position, its page open.
    void SetUp() override {
        AnalysisModifiersTest::SetUp();
        const TreeItem sineItem = NewSurfaceWith("Sine Curve");
        sine = ObjectOf<Effect>(sineItem);
        item = NewModifier(sineItem, "Beat");
        beat = ObjectOf<BeatModifier>(item);
        page = OpenPage(item, "Beat Properties");
        Choose(page, pagecontrols::ParameterList, "Y Position");
    }
    std::string TempoShown() const {
        return GetWindowText(GetDialogItem(page, beatpage::TempoText));
    }
    // The output as a ramp over four beats: the phase in beats, over 4.
    void ShowPhase() {
        Choose(page, beatpage::ShapeList, "Ramp");
        Choose(page, beatpage::DivisionList, "4");
    }
    // Taps at the times given (seconds from now): the first and the last with
    // the page's button, those between with T in the view. Answers when each
    // tap was: a loaded machine wakes the test late now and then, and the
    // tempo is that of the taps as they came.
    std::vector<std::chrono::steady_clock::time_point> TapAt(const std::vector<double>& seconds) {
        const auto start = std::chrono::steady_clock::now();
        std::vector<std::chrono::steady_clock::time_point> taps;
        for (std::size_t i = 0; i < seconds.size(); ++i) {
            std::this_thread::sleep_until(start + std::chrono::duration<double>(seconds[i]));
            taps.push_back(std::chrono::steady_clock::now());
            if (i == 0 || i + 1 == seconds.size()) {
                ClickButton(GetDialogItem(page, beatpage::TapButton));
                continue;
            }
            FocusControl(MainWindow);
            PressKey('T');
        }
        Settle();
        return taps;
    }
    // Beats a minute of taps evenly apart, from the first and the last.
    static double TempoOf(const std::vector<std::chrono::steady_clock::time_point>& taps) {
        return 60.0 * static_cast<double>(taps.size() - 1) /
               std::chrono::duration<double>(taps.back() - taps.front()).count();
    }

    Effect* sine = nullptr;
    TreeItem item = 0;
    BeatModifier* beat = nullptr;
    WindowHandle page;
};

TEST_F(BeatModifierTest, FourTapsHalfASecondApartGiveTheirTempoAndEachTapIsABeat) {
    EXPECT_EQ(ChosenIn(page, beatpage::SourceList), "Tap");
    EXPECT_EQ(ChosenIn(page, beatpage::DivisionList), "1");
    EXPECT_EQ(ChosenIn(page, beatpage::ShapeList), "Pulse");
    Type(page, beatpage::LowParamField, "-1");
    Type(page, beatpage::HighParamField, "3");
    // No tempo yet: Low Param.
    Settle();
    EXPECT_EQ(TempoShown(), "No tempo");
    EXPECT_EQ(Added(*sine, 1), -1.0);

    // A pulse lasting longer than the taps take to settle.
    Type(page, beatpage::DecayField, "2");
    const auto taps = TapAt({0, 0.5, 1.0, 1.5});
    const double since =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - taps.back()).count();
    // 120 when the taps came on time; within 0.3 of theirs in any case.
    EXPECT_NEAR(TempoOf(taps), 120.0, 3.0) << "the machine woke the taps late";
    EXPECT_NEAR(beat->Tempo, TempoOf(taps), 0.3);
    EXPECT_NEAR(std::atof(TempoShown().c_str()), beat->Tempo, 0.05) << TempoShown();
    EXPECT_NE(TempoShown().find(" BPM"), std::string::npos) << TempoShown();
    // The last tap is a beat: the phase has run from a whole beat only for
    // the time since, and the pulse it started is still high.
    const double sinceBeat = (beat->Phase - std::floor(beat->Phase)) * 60 / beat->Tempo;
    EXPECT_LE(sinceBeat, since + 0.02);
    EXPECT_GT(Added(*sine, 1), 1.0);

    // A new series after a pause of over two seconds, of taps faster than
    // 300 a minute: no tempo, the last one holds.
    const double held = beat->Tempo;
    TapAt({2.1, 2.2, 2.3, 2.4});
    EXPECT_EQ(beat->Tempo, held);
    // After a pause of over two seconds a new series starts: two taps a
    // second apart are 60 a minute.
    const auto slow = TapAt({2.1, 3.1});
    EXPECT_NEAR(beat->Tempo, TempoOf(slow), 0.2);
    EXPECT_NEAR(beat->Tempo, 60.0, 2.0);
}

TEST_F(BeatModifierTest, AMidiClockGivesTheTempoStopHoldsThePhaseAndStartResetsIt) {
    ShowPhase();
    Choose(page, beatpage::SourceList, "Midi");
    Choose(page, beatpage::MidiInputPicker, "USB Keys");
    EnableInput("Midi Sources", "USB Keys");
    // 100 beats a minute is a clock every 25 ms; two seconds of them, as a
    // sender's clock would come.
    inputtest::OnDeviceThread([] {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE(headless::FeedMidiMessage(0, MidiStart));
        for (int i = 0; i < 80; ++i) {
            std::this_thread::sleep_until(start + std::chrono::milliseconds(25 * i));
            EXPECT_TRUE(headless::FeedMidiMessage(0, MidiClock));
        }
    });
    Settle();
    EXPECT_NEAR(beat->Tempo, 100.0, 0.5);
    // 80 clocks from the start are three beats and a third, whatever the
    // frames did meanwhile; the phase never runs past the next clock.
    EXPECT_NEAR(Added(*sine, 1) * 4, 79.0 / 24, 1.0 / 24 + 1e-9);
    EXPECT_GE(Added(*sine, 1) * 4, 79.0 / 24 - 1e-9);

    // Stop holds the phase where it is, however long the frames run.
    SendNotes(0, {MidiStop});
    Settle();
    const double held = Added(*sine, 1);
    PumpFor(0.2);
    EXPECT_EQ(Added(*sine, 1), held);
    // Start, then its first clock: the first beat, phase 0.
    SendNotes(0, {MidiStart, MidiClock});
    Settle();
    EXPECT_LT(Added(*sine, 1) * 4, 1.0 / 24 + 1e-9);
    // A clock that stops coming holds the phase at the next clock's.
    PumpFor(0.2);
    EXPECT_NEAR(Added(*sine, 1) * 4, 1.0 / 24, 1e-9);
    EXPECT_NEAR(beat->Tempo, 100.0, 0.5) << "the pause between stop and start is no interval";
}

TEST_F(BeatModifierTest, AWaveInputsBeatsSetThePhaseFromTheLastClickHeard) {
    Choose(page, beatpage::ShapeList, "Ramp");
    Choose(page, beatpage::SourceList, "Wave");
    Choose(page, pagecontrols::InputPicker, "Line In");
    EnableInput("Wave Sources", "Line In");
    // Ten seconds and a quarter of clicks at 120: the sound ends half way
    // between two clicks, so the phase of the beat is a half.
    FeedSound(testsupport::Clicks(120, 10.25));
    EXPECT_NEAR(beat->Tempo, 120.0, 1.0);
    EXPECT_NEAR(Added(*sine, 1), 0.5, 0.06);
    // No more sound (the capture stopped or gone): the phase holds.
    const double held = Added(*sine, 1);
    PumpFor(0.2);
    EXPECT_EQ(Added(*sine, 1), held);
    EXPECT_TRUE(Boxes().empty());
}

} // namespace
} // namespace modifiertest
