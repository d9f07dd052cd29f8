// Every page with a list or a box, reopened from the tree and refreshed by a
// preset: its lists and boxes show the object's state, not the defaults.
#include "ModifierProgram.h"

#include "formats/Picture.h"
#include "platform/headless/Headless.h"
#include "resources/HeightMapPageTemplate.h"
#include "resources/HierarchyWindowTemplate.h"
#include "resources/MidiEffectPageTemplate.h"
#include "resources/MovePageTemplate.h"
#include "resources/SpherePageTemplate.h"
#include "resources/SurfacePageTemplate.h"
#include "resources/TexturePageTemplate.h"
#include "scene/FrameClock.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace modifiertest {
namespace {

namespace hw = hierarchywindow;

// One change made on the page: a list entry chosen, or a box clicked.
struct Choice {
    int Id;
    // The entry chosen; empty for a box.
    std::string Entry;
    // The box's state once clicked.
    bool Ticked = false;
};

struct ReopenCase {
    const char* Name;
    // The effect under the new surface; empty for the surface's own page.
    const char* Effect;
    // The modifier under that effect; empty for the effect's page.
    const char* Modifier;
    const char* Caption;
    std::vector<Choice> Choices;
};
// Test names and messages show the case by its name.
void PrintTo(const ReopenCase& c, std::ostream* os) {
    *os << c.Name;
}

class ReopenedPages : public ModifierProgramTest, public ::testing::WithParamInterface<ReopenCase> {
  protected:
    void SetUp() override {
        ModifierProgramTest::SetUp();
        // A texture for the pickers, loaded as the user loads one.
        Select(RootItem("Textures"));
        const WindowHandle texturePage = Page("Texture Properties");
        ASSERT_TRUE(texturePage);
        headless::SetClipboardBitmap(
            formats::DecodedBitmap{2, 2, std::vector<std::uint8_t>(2 * 2 * 4, 200)});
        ClickButton(GetDialogItem(texturePage, texturepage::LoadFromClipboardButton));
        Settle();
    }
    static void ChoosePreset(const std::string& name) {
        const WindowHandle list = Control(hw::PresetCombo);
        const Strings names = ComboTexts(list);
        const auto at = std::find(names.begin(), names.end(), name);
        ASSERT_NE(at, names.end()) << name;
        ChooseComboEntry(list, static_cast<int>(at - names.begin()));
    }
    static void ExpectShown(WindowHandle page, const std::vector<Choice>& choices) {
        for (const Choice& choice : choices) {
            if (choice.Entry.empty()) {
                EXPECT_EQ(ButtonIsChecked(GetDialogItem(page, choice.Id)), choice.Ticked)
                    << "box " << choice.Id;
            } else {
                EXPECT_EQ(ChosenIn(page, choice.Id), choice.Entry) << "list " << choice.Id;
            }
        }
    }
};

TEST_P(ReopenedPages, ShowTheObjectsChoices) {
    const ReopenCase& c = GetParam();
    TreeItem item = 0;
    if (*c.Effect == 0) {
        item = NewSurface();
    } else {
        item = NewSurfaceWith(c.Effect);
        if (*c.Modifier != 0)
            item = NewModifier(item, c.Modifier);
    }
    WindowHandle page = OpenPage(item, c.Caption);
    ASSERT_TRUE(page);
    for (const Choice& choice : c.Choices) {
        if (choice.Entry.empty())
            ClickButton(GetDialogItem(page, choice.Id));
        else
            Choose(page, choice.Id, choice.Entry);
    }
    Settle();
    ExpectShown(page, c.Choices);

    // Another item, then the object again.
    Select(RootItem("Textures"));
    page = OpenPage(item, c.Caption);
    ASSERT_TRUE(page);
    {
        SCOPED_TRACE("reopened");
        ExpectShown(page, c.Choices);
    }

    // Two presets of the same values: the transition between them refreshes
    // the open page every frame.
    Click(hw::NewPresetButton);
    Click(hw::ApplyPresetButton);
    Click(hw::NewPresetButton);
    Click(hw::ApplyPresetButton);
    ChoosePreset("Position 1");
    ASSERT_TRUE(testsupport::PumpUntilFor([] { return !TransitionActive; }, 5.0));
    Settle();
    SCOPED_TRACE("refreshed by a preset");
    ExpectShown(page, c.Choices);
}

INSTANTIATE_TEST_SUITE_P(
    EveryPage, ReopenedPages,
    ::testing::Values(
        ReopenCase{"Surface",
                   "",
                   "",
                   "Surface Properties",
                   {{surfacepage::FrontTexturePicker, "Clipboard Data"},
                    {surfacepage::BackTexturePicker, "Clipboard Data"}}},
        ReopenCase{"SineCurve",
                   "Sine Curve",
                   "",
                   "Sine Curve Properties",
                   {{pagecontrols::MethodList, "Maximum"}}},
        ReopenCase{
            "Ripple", "Ripple", "", "Ripple Properties", {{pagecontrols::MethodList, "Minimum"}}},
        ReopenCase{"Bulge",
                   "Bulge",
                   "",
                   "Bulge Properties",
                   {{pagecontrols::MethodList, "Multiplication"}}},
        // Its caption is the Bulge's.
        ReopenCase{"HeightMap",
                   "Height Map",
                   "",
                   "Bulge Properties",
                   {{pagecontrols::MethodList, "Disabled"},
                    {heightmappage::TexturePicker, "Clipboard Data"}}},
        ReopenCase{"Sphere",
                   "Sphere",
                   "",
                   "Sphere Properties",
                   {{spherepage::EnabledCheckBox, "", false}}},
        ReopenCase{
            "MidiEffect",
            "Midi",
            "",
            "Midi Properties",
            {{midieffectpage::TypeList, "Bulges"}, {pagecontrols::InputPicker, "Drum Pads"}}},
        ReopenCase{
            "Move",
            "Sine Curve",
            "Move",
            "Move Properties",
            {{pagecontrols::ParameterList, "Y Position"}, {movepage::OscillateCheckBox, "", true}}},
        ReopenCase{
            "Frequency",
            "Sine Curve",
            "Frequency",
            "Midi Properties",
            {{pagecontrols::InputPicker, "Line In"}, {pagecontrols::ParameterList, "Wavelength"}}},
        ReopenCase{
            "MidiModifier",
            "Sine Curve",
            "Midi",
            "Midi Properties",
            {{pagecontrols::InputPicker, "Drum Pads"}, {pagecontrols::ParameterList, "Angle"}}}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace modifiertest
