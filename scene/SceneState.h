// The scene's program-wide state as a whole: its objects, its presets, the
// frame clock, the transition, and the paths the deformation and the drawing
// take.
#pragma once

#include "scene/FrameClock.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class MidiInputDevice;

// A preset as a scene starts with it.
struct PresetStart {
    std::int32_t Id = 0;
    std::string Name;
};

// What a scene starts with besides its objects: a program start's values by
// default, or those a scene file gives.
struct SceneStart {
    // In list order; ids positive and unique.
    std::vector<PresetStart> Presets;
    std::int32_t CurrentPresetId = 1;
    bool TransitionActive = false;
    double TransitionProgress = 1.0;
    // The glide of every preset transition.
    double GlideSeconds = 1.0;
    GlideCurveKind GlideCurve = GlideCurveKind::Linear;
    // The preset input (none for none), and the name of one the machine
    // lacks (scene/PresetInput.h).
    MidiInputDevice* PresetInput = nullptr;
    std::string AbsentPresetInputName;
};

// Replaces the scene's content: every surface (with its effects and modifiers)
// and every preset is destroyed, makeObjects (when given) makes the new
// objects, then the presets, the current preset and the transition take the
// start's values, and the frame clock measures the next frame from now, so
// the time the replacing took belongs to no frame. The windows showing the
// old objects must have let go of them already.
void ReplaceSceneContent(const SceneStart& start, const std::function<void()>& makeObjects);

// Puts the whole scene back to its state at program start: its content as a
// program start has it (ReplaceSceneContent), the deformation and drawing
// paths at their defaults and the kernel set back to the one chosen for this
// processor, which is not probed again.
void ResetSceneState();
