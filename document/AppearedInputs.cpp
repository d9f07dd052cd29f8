#include "document/AppearedInputs.h"

#include "document/DocumentPrivateState.h"
#include "input/MidiInputDevice.h"
#include "input/WaveInputDevice.h"
#include "scene/Effect.h"
#include "scene/Modifier.h"
#include "scene/PresetInput.h"
#include "scene/Surface.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Takes the name out of the list the scene kept it in; true when it was there.
bool TakeName(std::vector<std::string>& names, const std::string& name) {
    const auto found = std::find(names.begin(), names.end(), name);
    if (found == names.end())
        return false;
    names.erase(found);
    return true;
}

} // namespace

void TellSceneInputAppeared(WaveInputDevice* wave, MidiInputDevice* midi) {
    for (Surface* surface = SurfaceList; surface; surface = surface->Next) {
        for (Effect* effect = surface->Effects; effect; effect = effect->Next) {
            effect->InputAppeared(wave, midi);
            for (Modifier* modifier = effect->Modifiers; modifier; modifier = modifier->Next)
                modifier->InputAppeared(wave, midi);
        }
    }
    // Last: a failure's message box runs the loop.
    if (wave) {
        if (TakeName(DocumentPrivate.AbsentAccuratePitchInputs, wave->Name))
            wave->PitchMethod = WaveInputDevice::PitchMethodKind::Accurate;
        if (TakeName(DocumentPrivate.AbsentEnabledWaveInputs, wave->Name))
            wave->SetEnabled(1);
    }
    // The scene's preset input, kept by name while the machine lacked it.
    if (midi && !AbsentPresetInputName.empty() && AbsentPresetInputName == midi->Name) {
        AbsentPresetInputName.clear();
        SetPresetInput(midi);
    }
    if (midi && TakeName(DocumentPrivate.AbsentEnabledMidiInputs, midi->Name))
        midi->SetEnabled(1);
}
