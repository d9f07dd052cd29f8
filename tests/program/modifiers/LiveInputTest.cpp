// Live input driving the scene: a Frequency modifier following the sound fed
// to its wave input, a Midi modifier and a Midi effect following notes fed
// to their MIDI input, each from a thread of the test's own; and listeners
// destroyed while notes arrive.
#include "ModifierProgram.h"

#include "effects/MidiEffect.h"
#include "input/MidiInputDevice.h"
#include "modifiers/FrequencyModifier.h"
#include "modifiers/MidiModifier.h"
#include "resources/FrequencyPageTemplate.h"
#include "resources/MidiEffectPageTemplate.h"

#include <array>
#include <atomic>
#include <cmath>
#include <thread>

namespace modifiertest {
namespace {

namespace hw = hierarchywindow;
using formats::DecodedBitmap;
using Block = std::array<std::uint8_t, WaveBlockBytes>;

// 32 bytes of 144 then 32 of 112: an estimate of 100.530944 Hz once 16
// blocks fill the history.
Block Squares() {
    Block block{};
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = i < 32 ? 144 : 112;
    return block;
}
// 120, 136, ...: 6333.449472 Hz.
Block Alternating() {
    Block block{};
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = i % 2 ? 136 : 120;
    return block;
}

class LiveInputTest : public ModifierProgramTest {
  protected:
    static void Feed(const Block& block) {
        inputtest::OnDeviceThread([&] {
            for (int i = 0; i < 16; ++i)
                EXPECT_TRUE(headless::FeedWaveBlock(0, block.data()));
        });
        Settle();
    }
    static MidiInputDevice* Keys() {
        for (MidiInputDevice* r = MidiInputList; r; r = r->Next)
            if (r->Name == "USB Keys")
                return r;
        return nullptr;
    }
};

TEST_F(LiveInputTest, AFrequencyModifierFollowsTheSoundOfItsInput) {
    using namespace frequencypage;
    const TreeItem sineItem = NewSurfaceWith("Sine Curve");
    Effect* sine = ObjectOf<Effect>(sineItem);
    const TreeItem item = NewModifier(sineItem, "Frequency");
    const WindowHandle page = OpenPage(item, "Midi Properties");
    Choose(page, pagecontrols::InputPicker, "Line In");
    Choose(page, pagecontrols::ParameterList, "Y Position");
    // An input never enabled reads 0 Hz: at or below LowFreq.
    Settle();
    EXPECT_DOUBLE_EQ(Added(*sine, 1), -1.0);

    EnableInput("Wave Sources", "Line In");
    Feed(Squares());
    EXPECT_NEAR(Added(*sine, 1), -1 + 2 * (0.530944 / 900), 1e-6);
    Feed(Alternating());
    EXPECT_DOUBLE_EQ(Added(*sine, 1), 1.0);
    EXPECT_EQ(Added(*sine, 0), 0);

    // The ranges typed on the page map the same estimate anew.
    Select(item);
    const WindowHandle again = Page("Midi Properties");
    ReplaceText(GetDialogItem(again, HighFreqField), "10100");
    ReplaceText(GetDialogItem(again, HighParamField), "3");
    Settle();
    EXPECT_NEAR(Added(*sine, 1), -1 + 4 * ((6333.449472 - 100) / 10000), 1e-6);

    // "< none >" ends the contribution at the next frame.
    Choose(again, pagecontrols::InputPicker, "< none >");
    Settle();
    EXPECT_EQ(Added(*sine, 1), 0);
}

// A history of pure silence has no pitch: it counts as at or below LowFreq,
// also where the range reaches below 0 Hz and 0 Hz would lie inside it.
TEST_F(LiveInputTest, SilenceCountsAsAtOrBelowTheLowEndOfAnyRange) {
    using namespace frequencypage;
    const TreeItem sineItem = NewSurfaceWith("Sine Curve");
    Effect* sine = ObjectOf<Effect>(sineItem);
    const TreeItem item = NewModifier(sineItem, "Frequency");
    const WindowHandle page = OpenPage(item, "Midi Properties");
    Choose(page, pagecontrols::InputPicker, "Line In");
    Choose(page, pagecontrols::ParameterList, "Y Position");
    Type(page, LowFreqField, "-50");
    // Never enabled, the input reads 0 Hz: a number, inside this range.
    Settle();
    EXPECT_NEAR(Added(*sine, 1), -1 + 2 * (50.0 / 1050), 1e-12);

    EnableInput("Wave Sources", "Line In");
    Feed(Squares());
    EXPECT_NEAR(Added(*sine, 1), -1 + 2 * (150.530944 / 1050), 1e-6);
    Block silence;
    silence.fill(128);
    Feed(silence);
    EXPECT_EQ(Added(*sine, 1), -1.0);
    EXPECT_EQ(GetWindowText(MainWindow), "0") << "the title still reads 0";

    // A reversed range reaching below 0 Hz, typed on the page opened again:
    // silence adds LowParam too.
    Select(item);
    const WindowHandle again = Page("Midi Properties");
    Type(again, LowFreqField, "1000");
    Type(again, HighFreqField, "-100");
    Settle();
    EXPECT_EQ(Added(*sine, 1), -1.0);
}

TEST_F(LiveInputTest, NotesFromTheInputsThreadGlideAMidiModifiersParameter) {
    const TreeItem sineItem = NewSurfaceWith("Sine Curve");
    Effect* sine = ObjectOf<Effect>(sineItem);
    const TreeItem item = NewModifier(sineItem, "Midi");
    auto* midi = ObjectOf<MidiModifier>(item);
    const WindowHandle page = OpenPage(item, "Midi Properties");
    Choose(page, pagecontrols::InputPicker, "USB Keys");
    Choose(page, pagecontrols::ParameterList, "Wavelength");
    // Chosen, not enabled: nothing arrives.
    EXPECT_FALSE(headless::FeedMidiMessage(0, NoteOn(72)));
    EnableInput("Midi Sources", "USB Keys");

    SendNotes(0, {NoteOn(72), NoteOn(84)});
    // The notes are taken at the next frame and the output glides from 0.
    Settle();
    EXPECT_DOUBLE_EQ(midi->TargetValue, 1.5);
    EXPECT_LT(Added(*sine, 3), 1.5);
    EXPECT_TRUE(testsupport::PumpUntilFor([&] { return Added(*sine, 3) == midi->Output(); }, 3))
        << "no frame ran";
    EXPECT_TRUE(
        testsupport::PumpUntilFor([&] { return std::abs(Added(*sine, 3) - 1.5) < 1e-9; }, 3))
        << "the glide did not reach the target: " << Added(*sine, 3);

    // A note on with velocity 0 ends note 84; a note off ends 72.
    SendNotes(0, {NoteOn(84, 0), NoteOff(72)});
    EXPECT_TRUE(testsupport::PumpUntilFor([&] { return std::abs(Added(*sine, 3)) < 1e-9; }, 3))
        << Added(*sine, 3);
    EXPECT_EQ(midi->TargetValue, 0);
}

TEST_F(LiveInputTest, NotesFromTheInputsThreadStartRings) {
    const TreeItem item = NewSurfaceWith("Midi");
    auto* midi = ObjectOf<MidiEffect>(item);
    const WindowHandle page = OpenPage(item, "Midi Properties");
    Choose(page, pagecontrols::InputPicker, "USB Keys");
    // Rings that stay where they start, and tall.
    ReplaceText(GetDialogItem(page, midieffectpage::RateField), "0");
    ReplaceText(GetDialogItem(page, midieffectpage::HeightField), "0.8");
    EnableInput("Midi Sources", "USB Keys");
    Settle();
    const DecodedBitmap flat = testsupport::MainFrame();
    for (const GridVector& v : SurfaceList->Vertices)
        ASSERT_EQ(v.y, 0.0f);

    SendNotes(0, {NoteOn(60), NoteOn(64), NoteOn(67)});
    Settle();
    std::vector<int> notes;
    for (MidiEvent* e = midi->EventList; e; e = e->Next)
        notes.push_back(e->Note);
    EXPECT_EQ(notes, (std::vector<int>{60, 64, 67})) << "in the order they were played";
    float highest = 0;
    for (const GridVector& v : SurfaceList->Vertices)
        highest = std::max(highest, v.y);
    EXPECT_GT(highest, 0.4f);
    Settle();
    const DecodedBitmap rings = testsupport::MainFrame();
    ASSERT_EQ(rings.Rgba.size(), flat.Rgba.size());
    EXPECT_NE(rings.Rgba, flat.Rgba) << "the rings do not show in the view";

    // The first note's point is the first of the fixed sequence, as in every
    // run.
    const double x = midi->EventList->X;
    const double z = midi->EventList->Z;
    ResetMidiEffectRandom();
    EXPECT_EQ(x, MidiEffectRandom() * (2.0 / 32767) - 1);
    EXPECT_EQ(z, MidiEffectRandom() * (2.0 / 32767) - 1);

    // Released, the rings fade in a second and are forgotten.
    SendNotes(0, {NoteOff(60), NoteOff(64), NoteOff(67)});
    EXPECT_TRUE(testsupport::PumpUntilFor([&] { return midi->EventList == nullptr; }, 5));
    for (const GridVector& v : SurfaceList->Vertices)
        ASSERT_EQ(v.y, 0.0f);
}

// The editor deletes and makes listeners while a device thread keeps
// playing into their input: nothing the thread queued reaches a listener
// that went (ThreadSanitizer watches this test in the test command).
TEST_F(LiveInputTest, ListenersDestroyedWhileNotesArriveAreSafe) {
    EnableInput("Midi Sources", "USB Keys");
    std::atomic<bool> stop{false};
    std::atomic<int> sent{0};
    std::thread device([&] {
        int note = 0;
        while (!stop) {
            headless::FeedMidiMessage(0, NoteOn(36 + note % 48));
            headless::FeedMidiMessage(0, NoteOff(36 + note % 48));
            ++note;
            ++sent;
        }
    });
    for (int round = 0; round < 6; ++round) {
        const TreeItem midiItem = NewSurfaceWith("Midi");
        Choose(OpenPage(midiItem, "Midi Properties"), pagecontrols::InputPicker, "USB Keys");
        Select(surfaceItem);
        NewFromMenu("Sine Curve");
        const TreeItem sineItem = Children(surfaceItem).back();
        const TreeItem modifierItem = NewModifier(sineItem, "Midi");
        Choose(OpenPage(modifierItem, "Midi Properties"), pagecontrols::InputPicker, "USB Keys");
        ASSERT_TRUE(testsupport::PumpFrames(3));
        // The modifier alone, then the effect, then the whole surface.
        Select(modifierItem);
        Click(hw::DeleteButton);
        Select(midiItem);
        Click(hw::DeleteButton);
        ASSERT_TRUE(testsupport::PumpFrames(2));
        Select(surfaceItem);
        Click(hw::DeleteButton);
    }
    stop = true;
    device.join();
    EXPECT_GT(sent.load(), 0);
    EXPECT_EQ(Keys()->Listeners.load(), nullptr);
    EXPECT_EQ(SurfaceList, nullptr);
}

} // namespace
} // namespace modifiertest
