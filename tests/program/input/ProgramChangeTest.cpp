// Program changes on the scene's preset input choose presets, fed from a
// device thread through the headless backend's virtual MIDI inputs.
#include "../editor/GlideProgram.h"

#include "platform/headless/Headless.h"
#include "resources/MidiSourcesPageTemplate.h"

#include <thread>

namespace editortest {
namespace {

// These two are positions in the list SetUp hands to SetMidiInputs, so they must follow any
// reordering there.
constexpr std::size_t UsbKeys = 0;
constexpr std::size_t DrumPads = 1;

// Packs a short MIDI message: the status byte lowest, the program number in the byte above it.
// ProgramChange(4, 2) gives 0x02C4. Both arguments count from 0, and a channel above 15 would
// spill into the status bits.
std::uint32_t ProgramChange(int channel, int program) {
    return static_cast<std::uint32_t>(0xC0 | channel | (program << 8));
}

class ProgramChangeTest : public GlideTest {
  protected:
    void SetUp() override {
        // The inputs are set before the base SetUp starts the program, so that they are there when
        // it starts.
        headless::SetMidiInputs({"USB Keys", "Drum Pads"});
        GlideTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so this one has to look
        // for it before it uses the program.
        if (HasFatalFailure())
            return;
        // Presets 1 to 4 with angles 90, 30, 60 and 10; the fourth current.
        MakeAnglePresets({90, 30, 60, 10});
        Select(RootItem("Midi Sources"));
        const WindowHandle sources = Page("Midi Sources");
        ASSERT_TRUE(sources);
        const WindowHandle list = GetDialogItem(sources, midisourcespage::SourceList);
        // Both inputs are started, not just the preset input. A message on "Drum Pads" is then
        // really delivered, and is ignored for its input rather than because nothing was
        // capturing.
        for (int i = 0; i < ListGetCount(list); ++i) {
            SelectListEntry(list, i);
            ClickButton(GetDialogItem(sources, midisourcespage::EnabledBox));
            Settle();
        }
        ASSERT_TRUE(headless::MidiInputStarted(UsbKeys) && headless::MidiInputStarted(DrumPads));
        ChoosePresetInput("USB Keys");
    }
    static void ChoosePresetInput(const std::string& name) {
        const WindowHandle page = OpenPresetsPage();
        ASSERT_TRUE(page);
        const WindowHandle picker = GetDialogItem(page, psp::PresetInputPicker);
        const std::vector<std::string> names = ComboTexts(picker);
        const auto at = std::find(names.begin(), names.end(), name);
        ASSERT_NE(at, names.end()) << name;
        ChooseComboEntry(picker, static_cast<int>(at - names.begin()));
        Settle();
    }
    // Sends the message from a device thread, as the input's own would.
    static void Feed(std::size_t input, std::uint32_t message) {
        // The join comes before the captured arguments go out of scope, and means the message has
        // been handed over when Feed returns.
        std::thread device([&] { EXPECT_TRUE(headless::FeedMidiMessage(input, message)); });
        device.join();
    }
    static std::string SelectedPreset() {
        const WindowHandle list = Control(hw::PresetCombo);
        const int index = ComboGetCurSel(list);
        return index < 0 ? "" : ComboGetText(list, index);
    }
};

// The glide starts in the frame that takes the message and lasts the
// scene's Glide time of frame time.
TEST_F(ProgramChangeTest, ProgramChangeTwoChoosesTheThirdPresetAndGlidesForTheGlideTime) {
    SetGlide("2", "Linear");
    Feed(UsbKeys, ProgramChange(4, 2));
    // No frame has run since the feed, so the fourth preset must still be current: the message is
    // only acted on in the next frame.
    EXPECT_EQ(CurrentPresetId, 4) << "chosen on the device thread";
    ASSERT_TRUE(testsupport::PumpFrames(1));
    // Program numbers count from 0 and preset ids from 1, so program 2 chooses preset 3.
    EXPECT_EQ(CurrentPresetId, 3);
    EXPECT_EQ(SelectedPreset(), "Position 3");
    const std::vector<GlideFrame> frames = RecordGlide(10, 60, 6, true);
    // Without enough frames the loop below would pass having compared next to nothing.
    ASSERT_GT(frames.size(), 2u);
    for (const GlideFrame& frame : frames)
        ASSERT_NEAR(frame.Share, LinearShare(frame.Seconds, 2), 1e-9) << "at " << frame.Seconds;
    EXPECT_EQ(frames.back().Share, 1.0);
}

struct IgnoredCase {
    const char* What;
    std::size_t Input;
    std::uint32_t Message;
    bool InputNone;
};

TEST_F(ProgramChangeTest, OtherInputsOtherMessagesAndMissingPresetsChooseNothing) {
    // The cases share one running program, so the one that sets the input to "< none >" has to
    // stay last. Program 4 would be a fifth preset, and there are four.
    const IgnoredCase cases[] = {
        {"a program change on another input", DrumPads, ProgramChange(0, 0), false},
        {"a program change naming no preset", UsbKeys, ProgramChange(0, 4), false},
        {"a note on with the number 0", UsbKeys, 0x7F0090, false},
        {"no preset input", UsbKeys, ProgramChange(0, 0), true},
    };
    for (const IgnoredCase& c : cases) {
        if (c.InputNone)
            ChoosePresetInput("< none >");
        Feed(c.Input, c.Message);
        ASSERT_TRUE(testsupport::PumpFrames(2));
        EXPECT_EQ(CurrentPresetId, 4) << c.What;
        EXPECT_FALSE(TransitionActive) << c.What;
    }
    // The input chosen again, the same message chooses.
    ChoosePresetInput("USB Keys");
    Feed(UsbKeys, ProgramChange(0, 0));
    ASSERT_TRUE(testsupport::PumpFrames(1));
    EXPECT_EQ(CurrentPresetId, 1);
}

} // namespace
} // namespace editortest
