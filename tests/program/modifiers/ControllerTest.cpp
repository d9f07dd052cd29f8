// A Controller modifier driven through its page, with control changes and
// pitch bends fed to its MIDI input from a thread of the test's own, as the
// input's thread would.
#include "ModifierProgram.h"

#include "modifiers/ControllerModifier.h"
#include "modifiers/MidiModifier.h"
#include "resources/ControllerPageTemplate.h"
#include "scene/FrameClock.h"

#include <atomic>
#include <cmath>
#include <thread>

namespace modifiertest {
namespace {

using namespace controllerpage;

// Short messages as an input delivers them; channels from 1.
constexpr std::uint32_t ControlChange(int channel, int number, int value) {
    return static_cast<std::uint32_t>(0xB0 | (channel - 1) | number << 8 | value << 16);
}
constexpr std::uint32_t PitchBend(int channel, int bend) {
    const int raw = bend + 8192;
    return static_cast<std::uint32_t>(0xE0 | (channel - 1) | (raw & 0x7F) << 8 | (raw >> 7) << 16);
}

class ControllerTest : public ModifierProgramTest {
  protected:
    // A Controller on a Sine Curve's Y Position, from -2 to 3, listening to
    // "USB Keys" (enabled); its page stays open.
    void SetUpController(std::string_view glide) {
        const TreeItem sineItem = NewSurfaceWith("Sine Curve");
        sine = ObjectOf<Effect>(sineItem);
        item = NewModifier(sineItem, "Controller");
        page = OpenPage(item, "Controller Properties");
        Choose(page, InputPicker, "USB Keys");
        Choose(page, ParameterList, "Y Position");
        Type(page, LowParamField, "-2");
        Type(page, HighParamField, "3");
        EXPECT_EQ(Text(GlideField), "5.e-002") << "the Glide a new Controller has";
        Type(page, GlideField, glide);
        EnableInput("Midi Sources", "USB Keys");
        page = OpenPage(item, "Controller Properties");
    }
    double Value() const { return Added(*sine, 1); }
    std::string Text(int id) const { return GetWindowText(GetDialogItem(page, id)); }

    Effect* sine = nullptr;
    TreeItem item = 0;
    WindowHandle page{};
};

TEST_F(ControllerTest, TheChosenControlOnTheChosenChannelMapsOntoTheRange) {
    SetUpController("0");
    EXPECT_EQ(ListOf(page, ChannelList).size(), 17u);
    EXPECT_EQ(ListOf(page, ChannelList).front(), "Any");
    EXPECT_EQ(ListOf(page, SourceList).back(), "Pitch Bend");
    EXPECT_EQ(ChosenIn(page, SourceList), "CC 1");
    Choose(page, ChannelList, "1");
    Choose(page, SourceList, "CC 7");
    // Nothing received yet: Low Param.
    Settle();
    EXPECT_EQ(Value(), -2.0);

    struct Case {
        const char* What;
        std::uint32_t Message;
        double Expected;
    };
    const Case cases[] = {
        {"the top", ControlChange(1, 7, 127), 3.0},
        {"the bottom", ControlChange(1, 7, 0), -2.0},
        {"a step up", ControlChange(1, 7, 64), std::lerp(-2.0, 3.0, 64 / 127.0)},
        {"another channel", ControlChange(2, 7, 127), std::lerp(-2.0, 3.0, 64 / 127.0)},
        {"another control", ControlChange(1, 8, 127), std::lerp(-2.0, 3.0, 64 / 127.0)},
        {"the pitch bend", PitchBend(1, 8191), std::lerp(-2.0, 3.0, 64 / 127.0)},
        {"a step down", ControlChange(1, 7, 10), std::lerp(-2.0, 3.0, 10 / 127.0)},
    };
    for (const Case& c : cases) {
        SendNotes(0, {c.Message});
        Settle();
        EXPECT_DOUBLE_EQ(Value(), c.Expected) << c.What;
    }

    // "Any" takes the control from every channel.
    Choose(page, ChannelList, "Any");
    SendNotes(0, {ControlChange(16, 7, 127)});
    Settle();
    EXPECT_EQ(Value(), 3.0);
}

TEST_F(ControllerTest, PitchBendEndsAndCentreGiveLowMiddleAndHigh) {
    SetUpController("0");
    Choose(page, SourceList, "Pitch Bend");
    const std::pair<int, double> cases[] = {{-8192, -2.0}, {0, 0.5}, {8191, 3.0}, {-4096, -0.75}};
    for (auto [bend, expected] : cases) {
        SendNotes(0, {PitchBend(5, bend)});
        Settle();
        EXPECT_EQ(Value(), expected) << bend;
    }
}

// The whole sweep arrives before one frame; from there the output moves in
// a straight line on the frame clock and is at High Param exactly once the
// frames add up to the Glide time.
TEST_F(ControllerTest, ASweepGlidesFromLowToHighWithinTheGlideTime) {
    SetUpController("0.25");
    Choose(page, ChannelList, "1");
    Choose(page, SourceList, "CC 7");
    std::vector<std::uint32_t> sweep;
    for (int value = 0; value <= 127; ++value)
        sweep.push_back(ControlChange(1, 7, value));
    SendNotes(0, sweep);
    double elapsed = 0;
    double last = -2.0;
    int frames = 0;
    while (elapsed < 0.25) {
        Settle();
        elapsed += FrameSeconds;
        ++frames;
        const double expected = std::lerp(-2.0, 3.0, std::min(1.0, elapsed / 0.25));
        ASSERT_NEAR(Value(), expected, 1e-9) << "after " << elapsed << " s";
        ASSERT_GE(Value(), last);
        last = Value();
    }
    EXPECT_EQ(Value(), 3.0);
    EXPECT_GT(frames, 1) << "no glide to see";
    Settle();
    EXPECT_EQ(Value(), 3.0) << "it rests there";
}

TEST_F(ControllerTest, LearnBindsTheNextControlChangeOrPitchBendItHears) {
    SetUpController("0");
    Choose(page, ChannelList, "1");
    Choose(page, SourceList, "CC 7");
    EXPECT_EQ(Text(LearnButton), "Learn");
    ClickButton(GetDialogItem(page, LearnButton));
    EXPECT_EQ(Text(LearnButton), "Learning...");
    // A note binds nothing.
    SendNotes(0, {NoteOn(60)});
    Settle();
    EXPECT_EQ(Text(LearnButton), "Learning...");

    SendNotes(0, {ControlChange(3, 21, 127)});
    Settle();
    EXPECT_EQ(Text(LearnButton), "Learn");
    EXPECT_EQ(ChosenIn(page, ChannelList), "3");
    EXPECT_EQ(ChosenIn(page, SourceList), "CC 21");
    EXPECT_EQ(Text(BindingLabel), "Channel 3, CC 21");
    EXPECT_EQ(Value(), 3.0) << "the control that binds also moves it";
    SendNotes(0, {ControlChange(1, 7, 0)});
    Settle();
    EXPECT_EQ(Value(), 3.0) << "the old control does nothing";
    SendNotes(0, {ControlChange(3, 21, 0)});
    Settle();
    EXPECT_EQ(Value(), -2.0);

    // Learnt again from the wheel; the page opened anew shows it.
    ClickButton(GetDialogItem(page, LearnButton));
    SendNotes(0, {PitchBend(16, 0)});
    Settle();
    page = OpenPage(item, "Controller Properties");
    EXPECT_EQ(ChosenIn(page, ChannelList), "16");
    EXPECT_EQ(ChosenIn(page, SourceList), "Pitch Bend");
    EXPECT_EQ(Value(), 0.5);

    // A second press gives up waiting.
    ClickButton(GetDialogItem(page, LearnButton));
    ClickButton(GetDialogItem(page, LearnButton));
    EXPECT_EQ(Text(LearnButton), "Learn");
    SendNotes(0, {ControlChange(2, 9, 127)});
    Settle();
    EXPECT_EQ(ChosenIn(page, SourceList), "Pitch Bend");
    EXPECT_EQ(Value(), 0.5);
}

// Note 7 at velocity 127 has the data bytes of control 7 at 127; the
// Controller ignores it, and the Midi modifier on the same input still ends
// its note on the velocity-0 note on.
TEST_F(ControllerTest, NotesAreIgnoredAndStillReachAMidiModifierOnTheSameInput) {
    SetUpController("0");
    Choose(page, SourceList, "CC 7");
    const TreeItem sineItem = Children(surfaceItem).front();
    const TreeItem midiItem = NewModifier(sineItem, "Midi");
    auto* midi = ObjectOf<MidiModifier>(midiItem);
    const WindowHandle midiPage = OpenPage(midiItem, "Midi Properties");
    Choose(midiPage, InputPicker, "USB Keys");
    Choose(midiPage, ParameterList, "Wavelength");

    SendNotes(0, {NoteOn(7, 127), NoteOn(72)});
    Settle();
    EXPECT_EQ(Value(), -2.0);
    EXPECT_DOUBLE_EQ(midi->TargetValue, 0.5);
    SendNotes(0, {ControlChange(1, 7, 127), NoteOn(72, 0)});
    Settle();
    EXPECT_EQ(Value(), 3.0);
    EXPECT_EQ(midi->TargetValue, 0) << "the velocity-0 note on ended the note";
}

// A flood of 300,000 control changes, the count of 10,000 a second for 30 s,
// sent as fast as the feed takes them while frames run: each frame sees more
// than a real flood would bring it, so its queue overflows, and still the
// parameter ends at the last value sent.
TEST_F(ControllerTest, AFloodEndsAtTheLastValueSent) {
    SetUpController("0");
    Choose(page, SourceList, "CC 7");
    constexpr int Count = 300000;
    std::atomic<bool> done{false};
    std::thread device([&] {
        for (int i = 0; i < Count; ++i)
            headless::FeedMidiMessage(0, ControlChange(1 + i % 16, 7, (i * 37) % 128));
        done = true;
    });
    int frames = 0;
    while (!done) {
        Settle();
        ++frames;
    }
    device.join();
    Settle();
    EXPECT_DOUBLE_EQ(Value(), std::lerp(-2.0, 3.0, ((Count - 1) * 37 % 128) / 127.0));
    EXPECT_GT(frames, 1) << "the frames ran while the flood came";
}

} // namespace
} // namespace modifiertest
