#include "scene/SceneState.h"

#include "platform/Clock.h"
#include "scene/DeformationPath.h"
#include "scene/FrameClock.h"
#include "scene/PresetInput.h"
#include "scene/Presets.h"
#include "scene/ScenePrivateState.h"
#include "scene/Surface.h"
#include "scene/SurfaceDrawing.h"

// UI thread only, all of them. The clock's first reading is taken at static
// initialisation, so the first frame measures from program start.
Surface* SurfaceList = nullptr;
PresetEntry* PresetList = nullptr;
std::int32_t CurrentPresetId = 1;
std::uint32_t LastClock = platform::ClockMilliseconds();
double FrameSeconds = 0.0;
double TransitionProgress = 1.0;
bool TransitionActive = false;
double GlideSeconds = 1.0;
GlideCurveKind GlideCurve = GlideCurveKind::Linear;
PresetProgramListener PresetInputListener;
std::string AbsentPresetInputName;
DeformationPath ActiveDeformationPath = DeformationPath::Kernels;
SurfaceDrawPath ActiveSurfaceDrawPath = SurfaceDrawPath::VertexArrays;
ScenePrivateState ScenePrivate;

void ReplaceSceneContent(const SceneStart& start, const std::function<void()>& makeObjects) {
    // Empties SurfaceList; each surface destroys its effects and modifiers,
    // whose MIDI listeners detach from their inputs.
    DeleteAllSurfaces();
    // Empties PresetList.
    DeleteAllPresetEntries();
    if (makeObjects)
        makeObjects();
    PresetEntry** link = &PresetList;
    for (const PresetStart& preset : start.Presets) {
        *link = new PresetEntry{nullptr, preset.Name, preset.Id}; // owned by PresetList
        link = &(*link)->Next;
    }
    CurrentPresetId = start.CurrentPresetId;
    TransitionActive = start.TransitionActive;
    TransitionProgress = start.TransitionProgress;
    GlideSeconds = start.GlideSeconds;
    GlideCurve = start.GlideCurve;
    // PresetInputListener moves to the start's input; nothing the old input
    // queued for the old scene is delivered.
    SetPresetInput(start.PresetInput);
    AbsentPresetInputName = start.AbsentPresetInputName;
    FrameSeconds = 0.0;
    LastClock = platform::ClockMilliseconds();
}

void ResetSceneState() {
    ReplaceSceneContent(SceneStart{}, nullptr);
    ActiveDeformationPath = DeformationPath::Kernels;
    ActiveSurfaceDrawPath = SurfaceDrawPath::VertexArrays;
    ScenePrivate = ScenePrivateState{};
}
