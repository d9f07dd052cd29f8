// Inputs plugged in and pulled out while the program runs, through the
// headless backend's virtual devices: listed in their Sources page and the
// pickers without a restart, the same record when they come back, started
// again by their tick, and found by the name an opened scene gave them.
#include "ModifierProgram.h"

#include "input/MidiInputDevice.h"
#include "input/WaveInputDevice.h"
#include "modifiers/ControllerModifier.h"
#include "modifiers/FrequencyModifier.h"
#include "modifiers/MidiModifier.h"
#include "resources/PageControlIds.h"
#include "scene/Effect.h"
#include "scene/PresetInput.h"
#include "scene/Surface.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>

namespace modifiertest {
namespace {

namespace fs = std::filesystem;
using pagecontrols::InputPicker;

// One kind of input and the objects that show it.
struct InputKind {
    const char* Label;
    const char* SourcesItem;
    const char* ModifierMenu;
    // The input the machine has from the start.
    const char* FirstInput;
    // Returns the backend's index of the new device, which Remove and Started take. A name plugged
    // in again is added again, and from then on the index of that second Add is the one to ask
    // about.
    std::size_t (*Add)(std::string name);
    void (*Remove)(std::size_t index);
    bool (*Started)(std::size_t index);
    // The records of that name, in list order.
    std::vector<const void*> (*Records)(const std::string& name);
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// InputKind. Without it a parameter would be printed as raw bytes.
void PrintTo(const InputKind& kind, std::ostream* out) {
    *out << kind.Label;
}

// Walks the program's global list and hands back addresses as untyped pointers, so that wave and
// MIDI records fit one signature. The tests compare them but do not dereference them: equal
// vectors mean the same records, and the size shows whether a name was listed twice.
std::vector<const void*> WaveRecords(const std::string& name) {
    std::vector<const void*> found;
    for (const WaveInputDevice* r = WaveInputList; r; r = r->Next)
        if (r->Name == name)
            found.push_back(r);
    return found;
}
std::vector<const void*> MidiRecords(const std::string& name) {
    std::vector<const void*> found;
    for (const MidiInputDevice* r = MidiInputList; r; r = r->Next)
        if (r->Name == name)
            found.push_back(r);
    return found;
}

// Aggregate initialisation fills the fields by position, so a row must follow the order of
// InputKind's members. The label also becomes part of the test name, so it has to be unique and
// made of letters, digits or underscores.
const InputKind Kinds[] = {
    {"Wave", "Wave Sources", "Frequency", "Line In", headless::AddWaveInput,
     headless::RemoveWaveInput, headless::WaveInputStarted, WaveRecords},
    {"Midi", "Midi Sources", "Midi", "USB Keys", headless::AddMidiInput, headless::RemoveMidiInput,
     headless::MidiInputStarted, MidiRecords},
};

class HotplugTest : public ModifierProgramTest, public testing::WithParamInterface<InputKind> {
  protected:
    // Reads the list afresh at each call, so a test can keep one page open and see what a plug or
    // unplug changed.
    static Strings SourcesListed(WindowHandle page) {
        return ListTexts(GetDialogItem(page, inputtest::SourceList));
    }
    // Matches whole texts: "Late Device (absent)" does not count as "Late Device", which lets the
    // tests check the two forms separately.
    static int CountOf(const Strings& texts, const std::string& text) {
        return static_cast<int>(std::count(texts.begin(), texts.end(), text));
    }
    // Takes the number of boxes counted before the action and pumps until there are more, so boxes
    // from earlier steps do not satisfy it. False means that none came in time.
    static bool BoxShown(std::size_t before) {
        return testsupport::PumpUntilFor(
            [&] { return headless::ShownMessageBoxes().size() > before; }, 5);
    }
};

TEST_P(HotplugTest, AnOpenPickerGainsTheNewInputAndKeepsItsChoice) {
    const InputKind& kind = GetParam();
    const TreeItem item = NewModifier(NewSurfaceWith("Sine Curve"), kind.ModifierMenu);
    // Both kinds of modifier open their page under this title, the Frequency modifier too.
    const WindowHandle page = OpenPage(item, "Midi Properties");
    Choose(page, InputPicker, kind.FirstInput);
    // The list is dropped down while the device arrives, so the new entry has to go into an open
    // combo box without disturbing its choice.
    OpenComboList(GetDialogItem(page, InputPicker));
    kind.Add("Late Device");
    Settle();
    // Before "< none >", which stays last; the choice made stays made.
    const Strings listed = ListOf(page, InputPicker);
    // Stops the test on a shorter list, where the unsigned size() - 2 below would wrap round to a
    // huge index.
    ASSERT_GE(listed.size(), 2u);
    EXPECT_EQ(listed[listed.size() - 2], "Late Device");
    EXPECT_EQ(listed.back(), "< none >");
    EXPECT_EQ(ChosenIn(page, InputPicker), kind.FirstInput);
    CloseComboList(GetDialogItem(page, InputPicker));
    Choose(page, InputPicker, "Late Device");
    EXPECT_EQ(ChosenIn(page, InputPicker), "Late Device");
}

TEST_P(HotplugTest, ADeviceThatComesBackIsTheSameRecordStartedAgainByItsTick) {
    const InputKind& kind = GetParam();
    const WindowHandle page = OpenSourcesPage(kind.SourcesItem);
    const std::size_t late = kind.Add("Late Device");
    // The counterpart that is not ticked: it makes the same trip as the late device, but must come
    // back switched off.
    const std::size_t spare = kind.Add("Spare Device");
    Settle();
    // The open page lists them at once.
    EXPECT_EQ(CountOf(SourcesListed(page), "Late Device"), 1);
    EXPECT_EQ(CountOf(SourcesListed(page), "Spare Device"), 1);
    const std::vector<const void*> record = kind.Records("Late Device");
    // Needed for the comparison after replugging: if no record were found either time, two empty
    // vectors would compare equal and prove nothing.
    ASSERT_EQ(record.size(), 1u);
    ChooseSource(page, "Late Device");
    ClickEnabled(page);
    EXPECT_TRUE(Ticked(page));
    EXPECT_TRUE(kind.Started(late));

    // Pulled out while capturing: told as any lost input, listed as absent,
    // its tick kept.
    const std::size_t boxes = headless::ShownMessageBoxes().size();
    kind.Remove(late);
    kind.Remove(spare);
    // Has to hold before the box is read: the count taken before the unplugging is also the index
    // of the first new box, so with 2 boxes before, the new one is at [2].
    ASSERT_TRUE(BoxShown(boxes));
    Settle();
    EXPECT_EQ(headless::ShownMessageBoxes()[boxes].Caption, "Late Device");
    EXPECT_EQ(headless::ShownMessageBoxes()[boxes].Text,
              "Device stopped recording: the device was unplugged");
    EXPECT_FALSE(kind.Started(late));
    EXPECT_EQ(CountOf(SourcesListed(page), "Late Device (absent)"), 1);
    EXPECT_EQ(CountOf(SourcesListed(page), "Late Device"), 0);
    EXPECT_TRUE(Ticked(page));

    // Plugged in again, each as a new device of the machine's.
    const std::size_t lateAgain = kind.Add("Late Device");
    const std::size_t spareAgain = kind.Add("Spare Device");
    Settle();
    // Compares addresses, not names: the returning device must take over the record it had, with
    // no second one made beside it.
    EXPECT_EQ(kind.Records("Late Device"), record);
    EXPECT_EQ(kind.Records("Spare Device").size(), 1u);
    EXPECT_TRUE(kind.Started(lateAgain));
    EXPECT_FALSE(kind.Started(spareAgain)) << "never ticked, so it stays off";
    EXPECT_EQ(CountOf(SourcesListed(page), "Late Device"), 1);
    EXPECT_EQ(CountOf(SourcesListed(page), "Late Device (absent)"), 0);
    EXPECT_TRUE(Ticked(page));
    // Unticked, it stays off when pulled out and plugged in again.
    ClickEnabled(page);
    // No box is waited for this time, because the tick was taken off first.
    kind.Remove(lateAgain);
    Settle();
    const std::size_t third = kind.Add("Late Device");
    Settle();
    EXPECT_FALSE(kind.Started(third));
    EXPECT_FALSE(Ticked(page));
}

TEST_P(HotplugTest, AnAbsentInputTickedOnItsPageStartsWhenItComesBack) {
    const InputKind& kind = GetParam();
    const WindowHandle page = OpenSourcesPage(kind.SourcesItem);
    // Plugged in and pulled out with no Settle between, so no record gets made. The next round
    // settles after both steps, which leaves an absent entry that can be chosen.
    kind.Remove(kind.Add("Late Device"));
    Settle();
    // Gone before the loop looked: the program never saw it.
    EXPECT_EQ(kind.Records("Late Device").size(), 0u);
    const std::size_t first = kind.Add("Late Device");
    Settle();
    kind.Remove(first);
    Settle();
    ChooseSource(page, "Late Device (absent)");
    EXPECT_FALSE(Ticked(page));
    ClickEnabled(page);
    EXPECT_TRUE(Ticked(page));
    // Counted after the tick was set on the absent input, so the check at the end covers just the
    // device's return.
    const std::size_t boxes = headless::ShownMessageBoxes().size();
    const std::size_t back = kind.Add("Late Device");
    Settle();
    EXPECT_TRUE(kind.Started(back));
    EXPECT_EQ(headless::ShownMessageBoxes().size(), boxes) << "nothing failed";
}

// Runs the tests above once for a row of Kinds. The generator ends their names in "Wave" or "Midi"
// where GoogleTest would put 0 or 1.
INSTANTIATE_TEST_SUITE_P(Kinds, HotplugTest, testing::ValuesIn(Kinds),
                         [](const testing::TestParamInfo<InputKind>& info) {
                             return std::string(info.param.Label);
                         });

// A scene opened on a machine that lacks its inputs: a Frequency modifier
// and a Midi modifier that name them, and both enabled.
class HotplugSceneTest : public ModifierProgramTest {
  protected:
    // Plugs in nothing; the tests of this fixture add the devices they need and keep the indices.
    void SetUpInputs() override {}
    void SetUp() override {
        ModifierProgramTest::SetUp();
        // The clock count makes a clash with a folder left by another run unlikely.
        folder = fs::temp_directory_path() /
                 ("vondrel-hotplug-" +
                  std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        fs::create_directories(folder);
    }
    // The error_code overload reports a failed deletion without throwing, so the base's TearDown
    // still runs.
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
        ModifierProgramTest::TearDown();
    }
    fs::path folder;
};

// "Late Mic" is named by the Frequency modifier and the wave and accuratePitch lists, "Late Keys"
// by the other two modifiers, presetGlide and the midi list. The test walks the modifiers in this
// order, so moving one breaks its casts.
const char* const SceneNamingLateInputs = R"({
  "format": "Vondrel scene",
  "version": 3,
  "textures": [],
  "surfaces": [{
    "values": [0, 0, 0, 30, 0, 0, 0],
    "presets": [],
    "detailLevel": 16,
    "frontTexture": null,
    "backTexture": null,
    "effects": [{
      "type": "Ripple",
      "values": [0, 0.5, 0, 1.5, 0.5, 0.25],
      "presets": [],
      "method": 1,
      "phase": 0,
      "modifiers": [
        {"type": "Frequency", "values": [], "presets": [], "parameter": 1, "lowFreq": 100,
         "highFreq": 1000, "lowParam": -1, "highParam": 1, "input": "Late Mic"},
        {"type": "Midi", "values": [], "presets": [], "parameter": 255, "lowNote": 36,
         "highNote": 84, "lowParam": -1, "highParam": 1, "input": "Late Keys",
         "targetValue": 0, "startValue": 0, "glidePhase": 0, "glideMix": 0},
        {"type": "Controller", "values": [0, 1, 0.05], "presets": [], "parameter": 2,
         "channel": 0, "source": 7, "input": "Late Keys"}
      ]
    }]
  }],
  "presetList": [],
  "currentPresetId": 0,
  "transition": {"active": false, "progress": 1},
  "presetGlide": {"seconds": 1, "curve": "linear", "input": "Late Keys"},
  "inputs": {"wave": [{"name": "Late Mic"}], "midi": [{"name": "Late Keys"}],
             "accuratePitch": [{"name": "Late Mic"}]}
}
)";

TEST_F(HotplugSceneTest, TheInputsASceneNamedAreFoundWhenTheyAppear) {
    const fs::path path = folder / "late.vondrel";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the program opens it.
    std::ofstream(path) << SceneNamingLateInputs;
    // Queued before the key press, so that the choice is ready when Ctrl+O asks for a file.
    QueueFileChoice(path.string());
    PressKey('O', MK_CONTROL);
    Settle();
    ASSERT_TRUE(SurfaceList && SurfaceList->Effects && SurfaceList->Effects->Modifiers);
    const auto* pitch = dynamic_cast<const FrequencyModifier*>(SurfaceList->Effects->Modifiers);
    const auto* notes = dynamic_cast<const MidiModifier*>(SurfaceList->Effects->Modifiers->Next);
    // The qualified name makes sure that the link followed is the one of the modifier list.
    const auto* knob = dynamic_cast<const ControllerModifier*>(notes->Modifier::Next);
    ASSERT_TRUE(pitch && notes && knob);
    // With no device plugged in, the four users of an input start out unbound, so a binding found
    // later must come from the plugging in.
    ASSERT_EQ(pitch->Input, nullptr);
    ASSERT_EQ(InputOfListener(notes), nullptr);
    ASSERT_EQ(InputOfListener(knob), nullptr);
    ASSERT_EQ(PresetInput(), nullptr);

    // An input of another name takes nobody's place.
    const std::size_t other = headless::AddMidiInput("Other Keys");
    Settle();
    EXPECT_EQ(InputOfListener(notes), nullptr);
    EXPECT_EQ(PresetInput(), nullptr);
    // The scene's midi list enables "Late Keys" alone, so this one is listed but not started.
    EXPECT_FALSE(headless::MidiInputStarted(other));

    const std::size_t mic = headless::AddWaveInput("Late Mic");
    const std::size_t keys = headless::AddMidiInput("Late Keys");
    Settle();
    ASSERT_TRUE(pitch->Input);
    EXPECT_EQ(pitch->Input->Name, "Late Mic");
    // Comes from the scene's accuratePitch list, which has to be remembered until the microphone
    // appears.
    EXPECT_EQ(pitch->Input->PitchMethod.load(), WaveInputDevice::PitchMethodKind::Accurate);
    ASSERT_TRUE(InputOfListener(notes));
    EXPECT_EQ(InputOfListener(notes)->Name, "Late Keys");
    EXPECT_EQ(InputOfListener(knob), InputOfListener(notes)) << "the Controller's input";
    ASSERT_TRUE(PresetInput()) << "the scene's preset input";
    EXPECT_EQ(PresetInput()->Name, "Late Keys");
    EXPECT_TRUE(headless::WaveInputStarted(mic));
    EXPECT_TRUE(headless::MidiInputStarted(keys));
    // The name kept while the input was missing is cleared once the modifier is bound.
    EXPECT_TRUE(pitch->AbsentInputName.empty());
    EXPECT_TRUE(notes->AbsentInputName.empty());
}

// Saved while unplugged with its tick on, an input is among those the scene
// enables, so the scene starts it on the machine that has it.
TEST_F(HotplugSceneTest, AnInputUnpluggedWhileTickedIsSavedEnabled) {
    const std::size_t keys = headless::AddMidiInput("Late Keys");
    // Stays plugged in but unticked, to show that being present is not enough to be saved as
    // enabled.
    headless::AddMidiInput("Unticked Keys");
    Settle();
    EnableInput("Midi Sources", "Late Keys");
    headless::RemoveMidiInput(keys);
    // Waits for the report of the lost input, so the scene is saved after the program has noticed
    // the unplugging.
    ASSERT_TRUE(
        testsupport::PumpUntilFor([] { return !headless::ShownMessageBoxes().empty(); }, 5));
    Settle();
    const fs::path path = folder / "saved.vondrel";
    QueueFileChoice(path.string());
    PressKey('S', MK_CONTROL);
    Settle();
    std::ifstream file(path);
    // The extra parentheses keep this from being parsed as a function declaration. The
    // stream-buffer iterators read the file whole, white space included.
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    const std::size_t midi = text.find("\"midi\"");
    ASSERT_NE(midi, std::string::npos) << text;
    // Cuts from the key to the first closing bracket after it, so "midi": [{"name": "Late Keys"}]
    // gives all but the final bracket. A name elsewhere in the file therefore cannot affect the
    // two checks below.
    const std::string enabled = text.substr(midi, text.find(']', midi) - midi);
    EXPECT_NE(enabled.find("Late Keys"), std::string::npos) << enabled;
    EXPECT_EQ(enabled.find("Unticked Keys"), std::string::npos) << enabled;
}

} // namespace
} // namespace modifiertest
