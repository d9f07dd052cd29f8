// Presets with modifiers: Move and Orbit store and glide their parameters,
// the open page showing them move; Frequency and Midi modifiers store
// nothing.
#include "ModifierProgram.h"

#include "modifiers/MoveModifier.h"
#include "modifiers/OrbitModifier.h"
#include "pagekit/NumberText.h"
#include "resources/MovePageTemplate.h"
#include "ui/PresetList.h"

#include <algorithm>

namespace modifiertest {
namespace {

namespace hw = hierarchywindow;

class ModifierPresetTest : public ModifierProgramTest {
  protected:
    static void ChoosePreset(const std::string& name) {
        const WindowHandle list = Control(hw::PresetCombo);
        const Strings names = ComboTexts(list);
        const auto at = std::find(names.begin(), names.end(), name);
        ASSERT_NE(at, names.end()) << name;
        ChooseComboEntry(list, static_cast<int>(at - names.begin()));
    }
};

TEST_F(ModifierPresetTest, ATransitionMovesMinimumMaximumAndRateOnTheOpenPage) {
    using namespace movepage;
    const TreeItem sineItem = NewSurfaceWith("Sine Curve");
    const TreeItem orbitItem = NewModifier(sineItem, "Orbit");
    const TreeItem frequencyItem = NewModifier(sineItem, "Frequency");
    const TreeItem midiItem = NewModifier(sineItem, "Midi");
    const TreeItem moveItem = NewModifier(sineItem, "Move");
    auto* move = ObjectOf<MoveModifier>(moveItem);
    auto* orbit = ObjectOf<OrbitModifier>(orbitItem);

    Click(hw::NewPresetButton);
    Click(hw::ApplyPresetButton); // Position 1: the defaults
    const WindowHandle page = OpenPage(moveItem, "Move Properties");
    Type(page, MinimumField, "2");
    Type(page, MaximumField, "-3");
    Type(page, RateField, "-0.5");
    orbit->CurrentValues[OrbitSpeed] = 0.75;
    Click(hw::NewPresetButton);
    Click(hw::ApplyPresetButton); // Position 2
    for (TreeItem item : {frequencyItem, midiItem}) {
        const ParameterSet* none = ObjectOf<ParameterSet>(item);
        EXPECT_EQ(none->Presets, nullptr) << "stores nothing";
    }
    EXPECT_EQ(move->PresetCount(), 2);

    // Back to Position 1: every frame the page shows the glided values.
    ChoosePreset("Position 1");
    struct Shown {
        double Minimum, Maximum, Rate;
    };
    std::vector<Shown> shown;
    const bool ended = testsupport::PumpUntilFor(
        [&] {
            shown.push_back({ParseNumber(FieldText(page, MinimumField)),
                             ParseNumber(FieldText(page, MaximumField)),
                             ParseNumber(FieldText(page, RateField))});
            return !TransitionActive;
        },
        5.0);
    ASSERT_TRUE(ended) << "the transition did not end";
    EXPECT_EQ(FieldText(page, MinimumField), "0.");
    EXPECT_EQ(FieldText(page, MaximumField), "1.");
    EXPECT_EQ(FieldText(page, RateField), "0.5");
    EXPECT_EQ(ThumbOf(page, RateTrackbar), 1500);
    EXPECT_EQ(move->CurrentValues, (std::vector<double>{1, 0, 0.5}));
    EXPECT_EQ(orbit->CurrentValues[OrbitSpeed], 0.25);

    // On the way the fields took values between the ends, moving one way,
    // each shown (and stored) to 3 significant digits.
    int between = 0;
    for (std::size_t i = 1; i < shown.size(); ++i) {
        const Shown& s = shown[i];
        EXPECT_LE(s.Minimum, shown[i - 1].Minimum);
        EXPECT_GE(s.Maximum, shown[i - 1].Maximum);
        EXPECT_GE(s.Rate, shown[i - 1].Rate);
        between += s.Minimum > 0 && s.Minimum < 2 && s.Maximum > -3 && s.Maximum < 1 &&
                   s.Rate > -0.5 && s.Rate < 0.5;
    }
    EXPECT_GE(between, 3) << "the page did not show the glide";

    // A preset stored before a modifier existed leaves the new one alone.
    const TreeItem late = NewModifier(sineItem, "Move");
    auto* lateMove = ObjectOf<MoveModifier>(late);
    lateMove->CurrentValues[MoveRate] = 0.125;
    ChoosePreset("Position 2");
    ASSERT_TRUE(testsupport::PumpUntilFor([] { return !TransitionActive; }, 5.0));
    EXPECT_EQ(lateMove->CurrentValues, (std::vector<double>{1, 0, 0.125}));
    EXPECT_EQ(move->CurrentValues, (std::vector<double>{-3, 2, -0.5}));
}

} // namespace
} // namespace modifiertest
