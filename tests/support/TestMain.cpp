// The main of every headless test binary.
#include "app/MainWindow.h"
#include "document/RecoveryCopy.h"
#include "document/SceneDocument.h"
#include "input/MidiInputDevice.h"
#include "input/WaveInputDevice.h"
#include "scene/DeformationPath.h"
#include "scene/FrameClock.h"
#include "scene/GridKernels.h"
#include "scene/Presets.h"
#include "scene/Surface.h"
#include "scene/SurfaceDrawing.h"
#include "textures/TextureList.h"
#include "ui/HierarchyWindow.h"
#include "ui/ObjectMenus.h"
#include "ui/Selection.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// After every case, its TearDown included: the program's lists, selections,
// handles, clock and paths are back at their start values, so no case hands
// the next one in the same process what it made or chose. Each fixture puts
// them back through the layers' resets; a case that forgets fails here,
// whatever order the cases run in.
class ProgramStateLeftCheck : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override {
        std::string left;
        const auto check = [&](bool atStart, const char* name) {
            if (!atStart)
                left += std::string(left.empty() ? "" : ", ") + name;
        };
        check(!SurfaceList, "SurfaceList");
        check(!PresetList, "PresetList");
        check(CurrentPresetId == 1, "CurrentPresetId");
        check(FrameSeconds == 0.0, "FrameSeconds");
        check(TransitionProgress == 1.0, "TransitionProgress");
        check(!TransitionActive, "TransitionActive");
        check(ActiveDeformationPath == DeformationPath::Kernels, "ActiveDeformationPath");
        check(ActiveSurfaceDrawPath == SurfaceDrawPath::VertexArrays, "ActiveSurfaceDrawPath");
        check(&ActiveGridKernels() == &AvailableGridKernels(AvailableGridKernelCount() - 1),
              "the active kernel set");
        check(!TextureList, "TextureList");
        check(!BoundTexture, "BoundTexture");
        check(!WaveInputList, "WaveInputList");
        check(!SelectedWaveSource, "SelectedWaveSource");
        check(!MidiInputList, "MidiInputList");
        check(!SelectedMidiSource, "SelectedMidiSource");
        check(CurrentScenePath().empty(), "the scene's path");
        check(!RecoveryCopyPath(), "the recovery copy");
        check(!HierarchyWindowHandle, "HierarchyWindowHandle");
        check(!EffectsMenu && !ModifiersMenu, "EffectsMenu, ModifiersMenu");
        check(!SelectedSurface && !SelectedEffect && !SelectedModifier && !SelectedItem,
              "the selection");
        check(!OpenPage, "OpenPage");
        check(!MainWindow && !GlContext, "MainWindow, GlContext");
        if (!left.empty())
            ADD_FAILURE() << "The case left program state set: " << left
                          << ". Its fixture resets it through the layers' resets.";
    }
};

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new ProgramStateLeftCheck); // owned
    // The program keeps recovery copies in the user's state folder; tests
    // keep theirs in a folder of the process's own, gone at the end.
    const std::filesystem::path state =
        std::filesystem::temp_directory_path() / ("vondrel-test-state-" + std::to_string(getpid()));
    std::filesystem::create_directories(state);
    setenv("XDG_STATE_HOME", state.c_str(), 1);
    const int result = RUN_ALL_TESTS();
    std::error_code error;
    std::filesystem::remove_all(state, error);
    return result;
}
