// A program started again in the same process starts as the first one did,
// whatever the run before it left in any layer.
#include "SceneFileProgram.h"

#include "effects/MidiEffect.h"
#include "input/WaveInputDevice.h"
#include "scene/DeformationPath.h"
#include "scene/GridKernels.h"
#include "scene/SurfaceDrawing.h"

namespace scenefiletest {
namespace {

class FreshStartTest : public SceneFileTest {
  protected:
    void SetUpInputs() override { headless::SetWaveInputs({"Line In"}); }
};

TEST_F(FreshStartTest, EveryLayerStartsAsAtTheFirstStart) {
    const std::vector<std::string> tree = RootTexts();
    const std::string caption = GetWindowText(Hierarchy());

    // A run that touched every layer: an input chosen and capturing, a
    // picture, a surface with an effect whose page is open, presets and a
    // transition towards one, a saved scene changed since, with its recovery
    // copy written.
    Select(RootItem("Wave Sources"));
    SelectListEntry(GetDialogItem(OpenPage, SourceList), 0);
    ClickButton(GetDialogItem(OpenPage, EnabledBox));
    Select(RootItem("Textures"));
    headless::SetClipboardBitmap(formats::DecodedBitmap{1, 1, {10, 20, 30, 255}});
    ClickButton(GetDialogItem(OpenPage, texturepage::LoadFromClipboardButton));
    Select(NewSurfaceWithSineCurve());
    Click(hw::NewPresetButton);
    Click(hw::NewPresetButton);
    SaveAs(folder / "show.vondrel");
    Settle();
    ChooseComboEntry(Control(hw::PresetCombo), 0);
    ASSERT_TRUE(
        testsupport::PumpUntilFor([] { return !RecoveryCopyBusy() && RecoveryCopyPath(); }, 10.0));
    const std::string copy = *RecoveryCopyPath();
    // What only tests and benchmarks choose, and a Midi effect's first point.
    ActiveDeformationPath = DeformationPath::PlainFormulas;
    UseGridKernels(AvailableGridKernels(0));
    ActiveSurfaceDrawPath = SurfaceDrawPath::ImmediateMode;
    const int firstDraw = MidiEffectRandom();
    ASSERT_TRUE(SelectedWaveSource && TextureList && SelectedEffect && OpenPage && PresetList &&
                TransitionActive && IsSceneChanged());

    StartAfresh();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(RootTexts(), tree);
    EXPECT_EQ(ComboGetCount(Control(hw::PresetCombo)), 0);
    EXPECT_EQ(GetWindowText(Hierarchy()), caption);
    EXPECT_FALSE(OpenPage);
    EXPECT_EQ(SelectedSurface, nullptr);
    EXPECT_EQ(SelectedEffect, nullptr);
    EXPECT_EQ(SelectedModifier, nullptr);
    EXPECT_EQ(SelectedItem, TreeItem{0});
    EXPECT_EQ(SelectedWaveSource, nullptr);
    EXPECT_EQ(SurfaceList, nullptr);
    EXPECT_EQ(TextureList, nullptr);
    EXPECT_EQ(BoundTexture, nullptr);
    EXPECT_EQ(PresetList, nullptr);
    EXPECT_EQ(CurrentPresetId, 1);
    EXPECT_FALSE(TransitionActive);
    EXPECT_EQ(TransitionProgress, 1.0);
    EXPECT_EQ(ActiveDeformationPath, DeformationPath::Kernels);
    EXPECT_EQ(&ActiveGridKernels(), &AvailableGridKernels(AvailableGridKernelCount() - 1));
    EXPECT_EQ(ActiveSurfaceDrawPath, SurfaceDrawPath::VertexArrays);
    EXPECT_EQ(MidiEffectRandom(), firstDraw);
    EXPECT_EQ(CurrentScenePath(), "");
    EXPECT_FALSE(IsSceneChanged());
    EXPECT_EQ(RecoveryCopyPath(), std::nullopt);
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_TRUE(fs::is_empty(*platform::UserStateDirectory())) << "the copy's lock stayed";
}

} // namespace
} // namespace scenefiletest
