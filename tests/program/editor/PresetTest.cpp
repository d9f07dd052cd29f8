// The preset controls: New, Apply, Clear, choosing a preset and the glide of
// the whole scene towards it, and the edit box over the list.
#include "EditorProgram.h"

#include "pagekit/NumberText.h"
#include "platform/Clock.h"
#include "resources/SurfacePageTemplate.h"

#include <algorithm>

namespace editortest {
namespace {

using Strings = std::vector<std::string>;

class PresetTest : public EditorTest {
  protected:
    static WindowHandle List() { return Control(hw::PresetCombo); }
    static std::string SelectedPreset() {
        const int index = ComboGetCurSel(List());
        return index < 0 ? "" : ComboGetText(List(), index);
    }
    static void ChoosePreset(const std::string& name) {
        const Strings names = ComboTexts(List());
        const auto at = std::find(names.begin(), names.end(), name);
        ASSERT_NE(at, names.end()) << name;
        ChooseComboEntry(List(), static_cast<int>(at - names.begin()));
    }
    // A surface with its page open; answers the page.
    WindowHandle SurfaceWithPage() {
        surfaceItem = NewSurface();
        Select(surfaceItem);
        return Page("Surface Properties");
    }
    // Runs frames until the page's A field reads the text, for up to 3 s.
    static bool WaitForAngleA(WindowHandle page, const std::string& text) {
        return testsupport::PumpUntilFor(
            [&] { return FieldText(page, surfacepage::AngleAField) == text; }, 3.0);
    }

    TreeItem surfaceItem = 0;
};

TEST_F(PresetTest, IdsReuseTheSmallestFreeOneAndEntriesAreAppended) {
    for (int i = 0; i < 3; ++i)
        Click(hw::NewPresetButton);
    EXPECT_EQ(ComboTexts(List()), (Strings{"Position 1", "Position 2", "Position 3"}));
    EXPECT_EQ(SelectedPreset(), "Position 3");
    EXPECT_TRUE(IsWindowEnabled(List()));

    ChoosePreset("Position 2");
    Click(hw::ClearPresetButton);
    EXPECT_EQ(ComboTexts(List()), (Strings{"Position 1", "Position 3"}));
    EXPECT_EQ(SelectedPreset(), "");

    Click(hw::NewPresetButton);
    EXPECT_EQ(ComboTexts(List()), (Strings{"Position 1", "Position 3", "Position 2"}));
    EXPECT_EQ(SelectedPreset(), "Position 2");

    // Clearing them all leaves the list empty and disabled.
    for (const char* name : {"Position 1", "Position 3", "Position 2"}) {
        ChoosePreset(name);
        Click(hw::ClearPresetButton);
    }
    EXPECT_EQ(ComboGetCount(List()), 0);
    EXPECT_FALSE(IsWindowEnabled(List()));
}

// Clear deletes the current preset's snapshot from every surface, effect and
// modifier, and leaves the snapshots of other presets.
TEST_F(PresetTest, ClearDeletesThePresetFromEveryObject) {
    NewSurfaceWithSineCurve();
    Surface* surface = SurfaceList;
    Effect* sine = surface->Effects;
    auto* nudge = new NudgeModifier;
    sine->AddModifier(nudge); // owned by the effect
    Click(hw::NewPresetButton);
    Click(hw::ApplyPresetButton); // Position 1
    Click(hw::NewPresetButton);
    Click(hw::ApplyPresetButton); // Position 2
    const ParameterSet* objects[] = {surface, sine, nudge};
    for (const ParameterSet* object : objects)
        ASSERT_TRUE(object->FindPreset(1) && object->FindPreset(2));

    ChoosePreset("Position 1");
    Click(hw::ClearPresetButton);
    const char* names[] = {"surface", "effect", "modifier"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(objects[i]->FindPreset(1), nullptr) << names[i];
        EXPECT_NE(objects[i]->FindPreset(2), nullptr) << names[i];
    }
}

TEST_F(PresetTest, ApplyBeforeAnyPresetStoresUnderIdOne) {
    const WindowHandle page = SurfaceWithPage();
    ASSERT_TRUE(page);
    Click(hw::ApplyPresetButton); // A = 30 under id 1, which has no entry yet
    Click(hw::ClearPresetButton); // no entry: nothing is deleted
    DragTrackbar(GetDialogItem(page, surfacepage::AngleATrackbar), 900);
    ASSERT_EQ(FieldText(page, surfacepage::AngleAField), "90.");

    Click(hw::NewPresetButton); // "Position 1", finding the stored values
    Click(hw::NewPresetButton);
    ChoosePreset("Position 1");
    EXPECT_TRUE(WaitForAngleA(page, "30."));
}

TEST_F(PresetTest, ChoosingTheCurrentPresetStartsNothing) {
    const WindowHandle page = SurfaceWithPage();
    ASSERT_TRUE(page);
    Click(hw::NewPresetButton);
    DragTrackbar(GetDialogItem(page, surfacepage::AngleATrackbar), 900);
    Click(hw::ApplyPresetButton); // Position 1: A = 90
    DragTrackbar(GetDialogItem(page, surfacepage::AngleATrackbar), 500);

    ChoosePreset("Position 1");
    EXPECT_FALSE(WaitForAngleA(page, "90.")) << "a transition started";
    EXPECT_EQ(FieldText(page, surfacepage::AngleAField), "50.");

    // Another preset, then back: now the surface glides to the stored 90.
    Click(hw::NewPresetButton);
    ChoosePreset("Position 1");
    EXPECT_TRUE(WaitForAngleA(page, "90."));
}

// The glide takes one second of frame time; the clock is read around every
// frame, so the value shown must lie on the line between those readings.
TEST_F(PresetTest, TransitionMovesTheSceneLinearlyOverOneSecond) {
    const WindowHandle page = SurfaceWithPage();
    ASSERT_TRUE(page);
    Click(hw::NewPresetButton);
    DragTrackbar(GetDialogItem(page, surfacepage::AngleATrackbar), 900);
    Click(hw::ApplyPresetButton); // Position 1: A = 90
    Click(hw::NewPresetButton);
    DragTrackbar(GetDialogItem(page, surfacepage::AngleATrackbar), 300);
    Click(hw::ApplyPresetButton); // Position 2: A = 30

    const double before = ClockMilliseconds();
    ASSERT_TRUE(testsupport::PumpFrames(1));
    const double after = ClockMilliseconds();
    ChoosePreset("Position 1");

    bool createdDuring = false;
    double last = 30;
    int frames = 0;
    for (; frames < 100000 && FieldText(page, surfacepage::AngleAField) != "90."; ++frames) {
        const double frameStart = ClockMilliseconds();
        ASSERT_TRUE(testsupport::PumpFrames(1));
        const double frameEnd = ClockMilliseconds();
        const std::string text = FieldText(page, surfacepage::AngleAField);
        const double shown = ParseNumber(text);
        // Three significant digits, as every page shows numbers.
        EXPECT_EQ(FormatNumber(shown), text);
        EXPECT_GE(shown, last) << "the glide went back";
        last = shown;
        const double earliest = std::clamp((frameStart - after) / 1000.0, 0.0, 1.0);
        const double latest = std::clamp((frameEnd - before) / 1000.0, 0.0, 1.0);
        EXPECT_GE(shown, 30 + 60 * earliest - 0.5) << "at frame " << frames;
        EXPECT_LE(shown, 30 + 60 * latest + 0.5) << "at frame " << frames;

        // A surface made while the glide runs keeps its defaults.
        if (!createdDuring && shown > 50) {
            NewFromMenu("Surface");
            createdDuring = true;
        }
    }
    EXPECT_EQ(FieldText(page, surfacepage::AngleAField), "90.");
    EXPECT_EQ(ThumbOf(page, surfacepage::AngleATrackbar), 900);
    EXPECT_GT(frames, 1);
    ASSERT_TRUE(createdDuring);

    ASSERT_TRUE(testsupport::PumpFrames(3));
    Select(Children(0).back());
    const WindowHandle newPage = Page("Surface Properties");
    ASSERT_TRUE(newPage);
    EXPECT_EQ(FieldText(newPage, surfacepage::AngleAField), "30.");
}

TEST_F(PresetTest, RightClickShowsTheEditBoxInPlaceOfTheList) {
    Click(hw::NewPresetButton);
    RightClickControl(List());
    EXPECT_FALSE(IsWindowVisible(List()));
    EXPECT_TRUE(IsWindowVisible(Control(hw::PresetEdit)));
    // Losing the focus brings the list back.
    FocusControl(Control(hw::PresetEdit));
    FocusControl(Tree());
    EXPECT_TRUE(IsWindowVisible(List()));
    EXPECT_FALSE(IsWindowVisible(Control(hw::PresetEdit)));
    // So does a right click on the edit box.
    RightClickControl(List());
    RightClickControl(Control(hw::PresetEdit));
    EXPECT_TRUE(IsWindowVisible(List()));
    EXPECT_FALSE(IsWindowVisible(Control(hw::PresetEdit)));
}

} // namespace
} // namespace editortest
