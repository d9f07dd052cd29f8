/*
 * Holds an object's values, glides them between two ends and owns the linked list of preset
 * snapshots. BeginTransition copies both ends into FromValues and ToValues; while the shared
 * TransitionActive is set, StepRunningTransition computes CurrentValues from them and refreshes
 * the page. Snapshots are copies too, so later changes to CurrentValues or the list do not disturb
 * a running glide.
 */
#include "scene/ParameterSet.h"

#include "platform/Check.h"
#include "scene/FrameClock.h"
#include "scene/SceneObject.h"

ParameterSet::~ParameterSet() {
    while (Presets) {
        PresetSnapshot* next = Presets->Next;
        delete Presets;
        Presets = next;
    }
}

void ParameterSet::CreateValueArrays(std::uint8_t count) {
    ParameterCount = count;
    CurrentValues.assign(count, 0.0);
    FromValues.assign(count, 0.0);
    ToValues.assign(count, 0.0);
    WorkingValues.assign(count, 0.0);
}

PresetSnapshot* ParameterSet::FindPreset(std::int32_t presetId) const {
    for (PresetSnapshot* snapshot = Presets; snapshot; snapshot = snapshot->Next) {
        if (snapshot->PresetId == presetId)
            return snapshot;
    }
    return nullptr;
}

int ParameterSet::PresetCount() const {
    int count = 0;
    for (const PresetSnapshot* snapshot = Presets; snapshot; snapshot = snapshot->Next)
        ++count;
    return count;
}

int ParameterSet::StorePreset(std::int32_t presetId) {
    platform::AssertUiThread("storing a preset");
    if (ParameterCount == 0)
        return 0;
    if (PresetSnapshot* existing = FindPreset(presetId)) {
        existing->Values = CurrentValues;
        return 1;
    }
    // A new snapshot goes to the tail, so the list keeps the order of first storing. The walk
    // follows the link to fill rather than the node, so an empty list needs no case of its own.
    auto* snapshot = new PresetSnapshot{presetId, nullptr, CurrentValues};
    PresetSnapshot** link = &Presets;
    while (*link)
        link = &(*link)->Next;
    *link = snapshot;
    return 1;
}

int ParameterSet::DeletePreset(std::int32_t presetId) {
    platform::AssertUiThread("deleting a preset");
    for (PresetSnapshot** link = &Presets; *link; link = &(*link)->Next) {
        if ((*link)->PresetId == presetId) {
            PresetSnapshot* found = *link;
            *link = found->Next;
            delete found;
            break;
        }
    }
    return 1;
}

int ParameterSet::BeginTransition(std::int32_t presetId) {
    platform::AssertUiThread("starting a transition");
    // A glide begun during another one starts from the values reached so far, without a jump.
    FromValues = CurrentValues;
    if (const PresetSnapshot* snapshot = FindPreset(presetId)) {
        ToValues = snapshot->Values;
        return 1;
    }
    ToValues = CurrentValues;
    return 0;
}

int ParameterSet::StepTransition() {
    const double p = TransitionMix();
    // Mixes from the fixed ends, not from the last result, so rounding does not build up: from 2
    // to 10 at p = 0.25 gives 0.75 * 2 + 0.25 * 10 = 4.
    for (std::size_t i = 0; i < CurrentValues.size(); ++i)
        CurrentValues[i] = (1.0 - p) * FromValues[i] + p * ToValues[i];
    return 1;
}

const char* ParameterSet::ParameterName(std::uint8_t) const {
    return nullptr;
}

void StepRunningTransition(ParameterSet& parameters, SceneObject& object) {
    if (!TransitionActive)
        return;
    parameters.StepTransition();
    object.RefreshPage();
}
