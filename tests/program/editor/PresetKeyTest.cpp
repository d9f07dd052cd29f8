// The keys that choose presets: the digits and Page Down / Page Up, in the
// view and in the editor, and a field that keeps its digits.
#include "EditorProgram.h"

#include "resources/SurfacePageTemplate.h"

namespace editortest {
namespace {

class PresetKeyTest : public EditorTest {
  protected:
    static WindowHandle List() { return Control(hw::PresetCombo); }
    static std::string SelectedPreset() {
        const int index = ComboGetCurSel(List());
        return index < 0 ? "" : ComboGetText(List(), index);
    }
    // Presets 1 to count, made with New, the last one current.
    static void MakePresets(int count) {
        for (int i = 0; i < count; ++i)
            Click(hw::NewPresetButton);
        ASSERT_EQ(CurrentPresetId, count);
    }
    static void Press(WParam key) {
        PressKey(key);
        Settle();
    }
};

// Each step presses a key and names the preset that is current after it.
struct KeyStep {
    WParam Key;
    std::int32_t Current;
};

// The keys in the view, in the tree and on a page's trackbar: the same
// choices wherever the keyboard is.
TEST_F(PresetKeyTest, DigitsAndPageKeysChooseTheirPresetsWhereverTheKeyboardIs) {
    const TreeItem surface = NewSurface();
    Select(surface);
    const WindowHandle page = Page("Surface Properties");
    ASSERT_TRUE(page);
    MakePresets(10);
    const KeyStep steps[] = {
        {'1', 1},      {'2', 2},  {VK_NEXT, 3},
        {VK_PRIOR, 2}, {'0', 10}, {VK_NEXT, 10}, // the last preset: Page Down stays
        {'9', 9},      {'1', 1},  {VK_PRIOR, 1}, // the first: Page Up stays
    };
    const std::pair<const char*, WindowHandle> places[] = {
        {"view", MainWindow},
        {"tree", Tree()},
        {"trackbar", GetDialogItem(page, surfacepage::AngleATrackbar)},
    };
    for (const auto& [place, window] : places) {
        Press('5'); // a start that every first step moves away from
        for (const KeyStep& step : steps) {
            FocusControl(window);
            ASSERT_EQ(GetFocus(), window) << place;
            Press(step.Key);
            EXPECT_EQ(CurrentPresetId, step.Current) << place << ", key " << step.Key;
            EXPECT_EQ(SelectedPreset(), "Position " + std::to_string(step.Current)) << place;
        }
    }
}

// A key starts the same glide a choice in the list does.
TEST_F(PresetKeyTest, AKeyStartsTheGlideTowardsItsPreset) {
    const TreeItem surface = NewSurface();
    Select(surface);
    const WindowHandle page = Page("Surface Properties");
    ASSERT_TRUE(page);
    MakePresets(2);
    DragTrackbar(GetDialogItem(page, surfacepage::AngleATrackbar), 900);
    Click(hw::ApplyPresetButton); // Position 2: A = 90
    Click(hw::NewPresetButton);   // Position 3, A still 90
    DragTrackbar(GetDialogItem(page, surfacepage::AngleATrackbar), 300);

    FocusControl(MainWindow);
    PressKey('2');
    EXPECT_TRUE(TransitionActive);
    EXPECT_EQ(TransitionProgress, 0.0);
    EXPECT_TRUE(testsupport::PumpUntilFor(
        [&] { return FieldText(page, surfacepage::AngleAField) == "90."; }, 3.0));
}

TEST_F(PresetKeyTest, AKeyWithNoPresetChangesNothing) {
    FocusControl(MainWindow);
    Press('1'); // no preset at all
    EXPECT_EQ(CurrentPresetId, 1);
    EXPECT_FALSE(TransitionActive);
    Press(VK_NEXT);
    EXPECT_FALSE(TransitionActive);

    MakePresets(3);
    for (WParam key : {WParam{'4'}, WParam{'9'}, WParam{'0'}}) {
        Press(key);
        EXPECT_EQ(CurrentPresetId, 3) << "key " << key;
        EXPECT_FALSE(TransitionActive) << "key " << key;
    }
}

// A digit in a field is text: the desktop hands the field the key and then
// the typed character, and neither chooses a preset.
TEST_F(PresetKeyTest, ADigitTypedIntoAFieldIsNoPresetKey) {
    const TreeItem surface = NewSurface();
    Select(surface);
    const WindowHandle page = Page("Surface Properties");
    ASSERT_TRUE(page);
    MakePresets(3);
    const WindowHandle field = GetDialogItem(page, surfacepage::AngleAField);
    ReplaceText(field, "");
    FocusControl(field);
    PressKey('2');
    TypeIntoFocus("2");
    Settle();
    EXPECT_EQ(FieldText(page, surfacepage::AngleAField), "2");
    EXPECT_EQ(CurrentPresetId, 3);
    EXPECT_FALSE(TransitionActive);
    // The field keeps the page keys as well.
    PressKey(VK_PRIOR);
    EXPECT_EQ(CurrentPresetId, 3);
}

} // namespace
} // namespace editortest
