// A scene opened in place of one the editor has an object of selected: the
// old page closes and the selection goes before the old objects do, whether
// the editor's window is open or the user closed it, and the editor shows the
// new scene's tree and presets, built afresh.
#include "SceneFileProgram.h"

namespace scenefiletest {
namespace {

// A surface with a Ripple, and one preset.
const std::string Other = R"({
  "format": "Vondrel scene",
  "version": 1,
  "textures": [],
  "surfaces": [{
    "values": [0, 0, 0, 30, 0, 0, 0],
    "presets": [{"id": 1, "values": [0, 0, 0, 30, 0, 0, 0]}],
    "detailLevel": 16,
    "frontTexture": null,
    "backTexture": null,
    "effects": [{
      "type": "Ripple",
      "values": [0, 0.5, 0, 1.5, 0.5, 0.25],
      "presets": [],
      "method": 1,
      "phase": 0,
      "modifiers": []
    }]
  }],
  "presetList": [{"id": 1, "name": "Position 1"}],
  "currentPresetId": 1,
  "transition": {"active": false, "progress": 1},
  "inputs": {"wave": [], "midi": []}
}
)";

using ReplacedSceneTest = SceneFileTest;

TEST_F(ReplacedSceneTest, TheOldSelectionGoesAndTheEditorShowsTheNewScene) {
    WriteText(folder / "other.vondrel", Other);
    struct Case {
        const char* What;
        bool EditorClosed;
    };
    for (const Case& c : {Case{"the editor open", false}, Case{"the editor closed", true}}) {
        SCOPED_TRACE(c.What);
        StartAfresh();
        ASSERT_FALSE(HasFatalFailure());
        Select(NewSurfaceWithSineCurve());
        ASSERT_TRUE(Page("Sine Curve Properties"));
        // The edit box lying over the preset list.
        RightClickControl(Control(hw::PresetCombo));
        ASSERT_TRUE(IsWindowVisible(Control(hw::PresetEdit)));
        if (c.EditorClosed) {
            CloseWindowByUser(Hierarchy());
            ASSERT_FALSE(HierarchyWindowHandle);
            ASSERT_TRUE(SelectedEffect) << "a closed editor keeps its selection";
        }

        QueueMessageBoxAnswer(IDNO); // the changes are not wanted
        Open(folder / "other.vondrel");
        EXPECT_FALSE(HasQueuedModalSteps());
        EXPECT_FALSE(OpenPage);
        EXPECT_FALSE(Page("Sine Curve Properties"));
        EXPECT_FALSE(SelectedSurface || SelectedEffect || SelectedModifier || SelectedItem);

        if (c.EditorClosed) {
            ClickAt(testsupport::ClientPoint(MainWindow, 20, 20), MouseButton::Right);
            ASSERT_TRUE(Hierarchy());
        }
        EXPECT_EQ(TreeTexts(), (std::vector<std::string>{"Textures", "Midi Sources", "Wave Sources",
                                                         "Surface", "  Ripple"}));
        EXPECT_EQ(TreeGetSelection(Tree()), 0);
        EXPECT_FALSE(OpenPage);
        EXPECT_EQ(ComboTexts(Control(hw::PresetCombo)), std::vector<std::string>{"Position 1"});
        EXPECT_EQ(ComboGetCurSel(Control(hw::PresetCombo)), 0);
        EXPECT_TRUE(IsWindowEnabled(Control(hw::PresetCombo)));
        EXPECT_TRUE(IsWindowVisible(Control(hw::PresetCombo)));
        EXPECT_FALSE(IsWindowVisible(Control(hw::PresetEdit)));
        EXPECT_EQ(GetWindowText(Hierarchy()), "Hierachy - other.vondrel");
    }
}

} // namespace
} // namespace scenefiletest
