// The Midi modifier's notes, its target and its glide.
#include "modifiers/MidiModifier.h"

#include "ModifierHarness.h"
#include "platform/Messages.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <variant>

namespace modifiertest {
namespace {

using platform::MIM_DATA;

// Builds note messages, hands them to a MidiModifier and checks the value that its frames add to
// the chosen parameter. Notes in range add their value to a target when they go on and take it
// away when they go off, and the output glides to that target in a quarter of a second. Most tests
// call OnMidiMessage directly, while the last one goes through Queue, which Apply empties. The
// message holds status, note and velocity from the lowest byte up: NoteOn(72) is 0x644890.
constexpr std::uint32_t NoteOn(int note, int velocity = 100, int channel = 0) {
    return static_cast<std::uint32_t>((0x90 | channel) | note << 8 | velocity << 16);
}
constexpr std::uint32_t NoteOff(int note, int channel = 0) {
    return static_cast<std::uint32_t>((0x80 | channel) | note << 8 | 64 << 16);
}

// A script of a case: notes as they are delivered, frames with the output
// expected after them.
struct Note {
    // Kind is given only where a case needs something other than MIM_DATA, such as a note word
    // that arrives with MIM_OPEN and must be ignored.
    std::uint32_t Message;
    platform::Message Kind = MIM_DATA;
};
// Seconds is the length of this one frame, not the time since the start: two steps of 0.125 make
// up a whole glide.
struct After {
    double Seconds;
    double Output;
};
using Step = std::variant<Note, After>;

// Delivers the message as the listener's queue does, on this (the UI)
// thread.
void Deliver(MidiModifier& midi, std::uint32_t message, platform::Message kind = MIM_DATA) {
    midi.OnMidiMessage({}, kind, nullptr, message, 0);
}

class MidiModifierTest : public ModifierTest {
  protected:
    // Plays the steps in order and compares only the first parameter, so the caller must set
    // TargetParameter to 0 beforehand.
    void Run(MidiModifier& midi, std::initializer_list<Step> steps) {
        int frame = 0;
        for (const Step& step : steps) {
            if (const Note* note = std::get_if<Note>(&step)) {
                Deliver(midi, note->Message, note->Kind);
                // A note takes no time and is not counted as a frame; its effect shows in the next
                // After.
                continue;
            }
            const After& after = std::get<After>(step);
            ++frame;
            EXPECT_NEAR(Frame(midi, after.Seconds)[0], after.Output, 1e-6) << "frame " << frame;
        }
    }
};

TEST_F(MidiModifierTest, NamesItselfOnlyAndHasNoParameters) {
    MidiModifier midi;
    EXPECT_STREQ(midi.ParameterName(255), "Midi");
    EXPECT_EQ(midi.ParameterName(0), nullptr);
    EXPECT_EQ(midi.ParameterCount, 0);
    EXPECT_EQ(midi.PageTemplateId, 103);
    EXPECT_EQ(midi.TargetParameter, NoTargetParameter);
    EXPECT_EQ(midi.StorePreset(1), 0) << "presets store nothing for it";
}

// With the defaults the value of note n is -1 + (n - 36) / 24.
TEST_F(MidiModifierTest, TheOutputGlidesToTheSumOfTheNotesHeld) {
    struct Case {
        const char* Name;
        std::initializer_list<Step> Steps;
    };
    // By the formula above, 36 counts -1, 60 counts 0, 72 counts 0.5 and 84 counts 1, so 72 and 84
    // held together give 1.5. The sum keeps no list of held notes, which is why an unmatched note
    // off leaves -0.5 and a repeated note on counts twice.
    const Case cases[] = {
        {"note on 60 adds nothing", {Note{NoteOn(60)}, After{0.3, 0.0}}},
        {"note on 72 glides from 0 to 0.5 in a quarter second",
         {Note{NoteOn(72)}, After{0, 0}, After{0.125, 0.25}, After{0.125, 0.5}, After{1, 0.5}}},
        {"84 on while 72 is held, then both off",
         {Note{NoteOn(72)}, After{0.3, 0.5}, Note{NoteOn(84)}, After{0.3, 1.5}, Note{NoteOff(72)},
          After{0.3, 1.0}, Note{NoteOff(84)}, After{0.3, 0.0}}},
        {"notes 35 and 85 lie outside",
         {Note{NoteOn(35)}, Note{NoteOn(85)}, After{0.3, 0}, Note{NoteOff(85)}, After{0.3, 0}}},
        {"notes 36 and 84 are the ends",
         {Note{NoteOn(36)}, After{0.3, -1}, Note{NoteOn(84)}, After{0.3, 0}}},
        {"a note off for a note never on takes its value away",
         {Note{NoteOff(72)}, After{0.3, -0.5}}},
        {"the same note twice counts twice",
         {Note{NoteOn(72)}, Note{NoteOn(72)}, After{0.3, 1.0}, Note{NoteOff(72)}, After{0.3, 0.5}}},
        {"every channel counts alike",
         {Note{NoteOn(72, 100, 9)}, After{0.3, 0.5}, Note{NoteOff(72, 15)}, After{0.3, 0}}},
        {"a note on with velocity 0 ends the note",
         {Note{NoteOn(72)}, After{0.3, 0.5}, Note{NoteOn(72, 0)}, After{0.3, 0.0}}},
        {"a new note halfway through a glide starts from the halfway value",
         {Note{NoteOn(72)}, After{0.125, 0.25}, Note{NoteOn(84)}, After{0, 0.25},
          After{0.125, 0.25 + (1.5 - 0.25) / 2}, After{0.125, 1.5}}},
        {"two notes between frames: the second starts from the same output",
         {Note{NoteOn(72)}, After{0.125, 0.25}, Note{NoteOn(84)}, Note{NoteOff(72)},
          After{0, 0.25 + 0.5 * (1.5 - 0.25)}, After{0.3, 1.0}}},
        {"other messages change nothing",
         {Note{0x7F3CA0}, Note{0x4007B0}, Note{0x0005C0}, Note{NoteOn(72), platform::MIM_OPEN},
          After{0.3, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new modifier for each case, as the sum and the glide would otherwise carry over into
        // the next one.
        MidiModifier midi;
        midi.TargetParameter = 0;
        Run(midi, c.Steps);
    }
}

TEST_F(MidiModifierTest, HalfwayThroughAGlideTheMixIsAHalf) {
    MidiModifier midi;
    midi.TargetParameter = 2;
    Deliver(midi, NoteOn(84));
    Frame(midi, 0.125);
    // Half of the quarter second has passed. The phase ends at 3.141592 instead of pi, so the mix
    // here is close to a half but not equal to it.
    EXPECT_NEAR(midi.GlideMix, 0.5, 1e-6);
    EXPECT_NE(midi.GlideMix, 0.5) << "3.141592 is short of pi";
    // 0.125 and 0.2 seconds together overrun the glide, so the phase must stop at its end value
    // exactly.
    Frame(midi, 0.2);
    EXPECT_EQ(midi.GlidePhase, 3.141592) << "held at the end";
}

// The value of one note under other ranges, by its note on alone.
TEST_F(MidiModifierTest, NoteRangesMapOntoValueRanges) {
    struct Case {
        const char* Name;
        int LowNote, HighNote;
        double LowParam, HighParam;
        int Note;
        double Expected;
    };
    // In the reversed range, note 54 lies a quarter of the way from 48 to 72: 2 + 6 / 24 * -4 = 1.
    const Case cases[] = {
        {"the whole keyboard onto 0 to 127", 0, 127, 0, 127, 64, 64},
        {"a reversed value range", 48, 72, 2, -2, 54, 1},
        {"one note wide: the note counts as LowParam", 60, 60, -0.5, 3, 60, -0.5},
        {"one note wide, another note is outside", 60, 60, -0.5, 3, 61, 0},
        {"LowNote above HighNote: nothing is in range", 84, 36, -1, 1, 60, 0},
        {"the high end", 40, 50, 10, 20, 50, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        MidiModifier midi;
        midi.TargetParameter = 0;
        midi.LowNote = static_cast<std::uint8_t>(c.LowNote);
        midi.HighNote = static_cast<std::uint8_t>(c.HighNote);
        midi.LowParam = c.LowParam;
        midi.HighParam = c.HighParam;
        Deliver(midi, NoteOn(c.Note));
        // The glide ends at 3.141592, a hair short of the whole target.
        EXPECT_NEAR(Frame(midi, 0.3)[0], c.Expected, 1e-9);
        // A range one note wide has width 0, and 0 / 0 would be NaN. Once added to the target, a
        // NaN would stay there whatever notes followed.
        EXPECT_FALSE(std::isnan(midi.TargetValue));
    }
}

// A note's value under ordinary ranges, to the bit, as the mapping has always
// given it (rounding included, e.g. 12.9 at the high end comes out one unit
// in the last place above it).
TEST_F(MidiModifierTest, OrdinaryRangesKeepTheirValuesToTheBit) {
    struct Case {
        int LowNote, HighNote;
        double LowParam, HighParam;
        int Note;
        double Expected;
    };
    const Case cases[] = {
        {36, 84, -1, 1, 37, -0x1.eaaaaaaaaaaabp-1},
        {36, 84, -1, 1, 50, -0x1.aaaaaaaaaaaacp-2},
        {36, 84, -1, 1, 83, 0x1.eaaaaaaaaaaaap-1},
        {0, 127, 0.1, 0.7, 33, 0x1.060c183060c18p-2},
        {48, 72, 2, -2, 55, 0x1.aaaaaaaaaaaacp-1},
        {21, 108, -3.7, 12.9, 64, 0x1.204b542804b55p+2},
        {21, 108, -3.7, 12.9, 108, 0x1.9cccccccccccep+3},
        {60, 61, 1e-3, 1e3, 61, 0x1.f4p+9},
        {0, 127, 1e300, -1e300, 1, 0x1.783eaf2b5de98p+996},
        {0, 255, -1e307, 1e307, 200, 0x1.031ee9ffdab7bp+1019},
        {40, 50, 0.3, 0.3, 47, 0x1.3333333333333p-2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.LowNote << ".." << c.HighNote << " onto " << c.LowParam << ".."
                     << c.HighParam << ", note " << c.Note);
        MidiModifier midi;
        midi.LowNote = static_cast<std::uint8_t>(c.LowNote);
        midi.HighNote = static_cast<std::uint8_t>(c.HighNote);
        midi.LowParam = c.LowParam;
        midi.HighParam = c.HighParam;
        Deliver(midi, NoteOn(c.Note));
        EXPECT_EQ(midi.TargetValue, c.Expected);
    }
}

// Ends so far apart that their difference is beyond the largest double: every
// note still has a number for its value, and its note off takes it away again.
TEST_F(MidiModifierTest, RangesNearTheLargestDoubleStayFinite) {
    constexpr double Largest = std::numeric_limits<double>::max();
    struct Case {
        double LowParam, HighParam;
        int Note;
        double Expected;
    };
    const Case cases[] = {
        {-1e308, 1e308, 36, -1e308},
        {-1e308, 1e308, 60, 0},
        {-1e308, 1e308, 72, 5e307},
        {-1e308, 1e308, 84, 1e308},
        {1e308, -1e308, 48, 5e307},
        {-Largest, Largest, 84, Largest},
        {-Largest, Largest, 83, Largest * (23.0 / 24)},
        {Largest, -Largest, 36, Largest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.LowParam << ".." << c.HighParam << ", note " << c.Note);
        MidiModifier midi;
        midi.TargetParameter = 0;
        midi.LowParam = c.LowParam;
        midi.HighParam = c.HighParam;
        const double tolerance = 1e-12 * std::max(std::abs(c.LowParam), std::abs(c.HighParam));
        Deliver(midi, NoteOn(c.Note));
        EXPECT_NEAR(midi.TargetValue, c.Expected, tolerance);
        const double output = Frame(midi, 0.3)[0];
        EXPECT_TRUE(std::isfinite(output)) << output;
        EXPECT_NEAR(output, c.Expected, tolerance);
        Deliver(midi, NoteOff(c.Note));
        EXPECT_EQ(midi.TargetValue, 0);
        EXPECT_NEAR(Frame(midi, 0.3)[0], 0, tolerance);
    }
}

// Notes held together whose values add up beyond the largest double: the
// target stops at its edge, the output stays a number on the way there and
// back, and each note off brings the target back to what it was before.
TEST_F(MidiModifierTest, HeldNotesSummingBeyondTheLargestDoubleStayFinite) {
    constexpr double Largest = std::numeric_limits<double>::max();
    for (const int sign : {1, -1}) {
        SCOPED_TRACE(sign > 0 ? "upwards" : "downwards");
        MidiModifier midi;
        midi.TargetParameter = 0;
        midi.LowParam = -1e308;
        midi.HighParam = 1e308;
        const int note = sign > 0 ? 84 : 36;
        // Target after each step: three notes on, then off one by one.
        const struct {
            bool On;
            double Target;
        } steps[] = {{true, 1e308},    {true, Largest}, {true, Largest},
                     {false, Largest}, {false, 1e308},  {false, 0}};
        for (const auto& step : steps) {
            Deliver(midi, step.On ? NoteOn(note) : NoteOff(note));
            EXPECT_EQ(midi.TargetValue, sign * step.Target);
            // Halfway through the glide, then at its end.
            const double halfway = Frame(midi, 0.125)[0];
            EXPECT_TRUE(std::isfinite(halfway)) << halfway;
            // The glide ends a hair short of its target (3.141592 is short of pi).
            EXPECT_NEAR(Frame(midi, 0.3)[0], sign * step.Target, 1e-12 * Largest);
        }
    }
    // From one edge to the other in one glide.
    MidiModifier midi;
    midi.TargetParameter = 0;
    midi.LowParam = -Largest;
    midi.HighParam = Largest;
    Deliver(midi, NoteOn(36));
    Deliver(midi, NoteOn(36));
    EXPECT_NEAR(Frame(midi, 0.3)[0], -Largest, 1e-12 * Largest);
    for (int i = 0; i < 4; ++i)
        Deliver(midi, NoteOn(84));
    EXPECT_EQ(midi.TargetValue, Largest);
    for (const double seconds : {0.0, 0.05, 0.125, 0.2, 0.3}) {
        const double output = Frame(midi, seconds)[0];
        EXPECT_TRUE(std::isfinite(output)) << "after " << seconds << " s: " << output;
    }
    EXPECT_NEAR(Frame(midi, 0.3)[0], Largest, 1e-12 * Largest);
}

// The glide runs while Disabled, so a parameter chosen later shows the
// output at once.
TEST_F(MidiModifierTest, DisabledStillGlides) {
    MidiModifier midi;
    Deliver(midi, NoteOn(72));
    // No parameter is chosen, so nothing is added, yet these 0.3 seconds complete the glide.
    EXPECT_EQ(Frame(midi, 0.3), (std::vector<double>{0, 0, 0}));
    midi.TargetParameter = 1;
    // A frame of no length cannot move the glide, so the 0.5 must have been reached during the
    // frame before.
    EXPECT_NEAR(Frame(midi, 0)[1], 0.5, 1e-12);
}

// A note queued on the input's side reaches the modifier at the start of
// its next Apply, and that very frame glides from it.
TEST_F(MidiModifierTest, QueuedNotesAreTakenAtTheStartOfApply) {
    MidiModifier midi;
    midi.TargetParameter = 0;
    // Push only stores the notes; TargetValue stays 0 until a frame runs Apply.
    midi.Queue.Push(MIM_DATA, NoteOn(84), 0);
    midi.Queue.Push(MIM_DATA, NoteOn(72), 0);
    EXPECT_EQ(midi.TargetValue, 0) << "nothing before the frame";
    // Both notes are taken before the glide moves on: the target becomes 1 + 0.5 = 1.5, and half a
    // glide from 0 gives 0.75. Emptying the queue after the glide step would still give 0 in this
    // frame.
    EXPECT_NEAR(Frame(midi, 0.125)[0], 0.75, 1e-6);
    EXPECT_DOUBLE_EQ(midi.TargetValue, 1.5);
}

} // namespace
} // namespace modifiertest
