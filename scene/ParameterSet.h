// The numeric parameters of a scene object, their stored presets and the
// arrays that let the object glide from its values to a preset.
#pragma once

#include "scene/PresetSnapshot.h"

#include <cstdint>
#include <vector>

class ParameterSet {
  public:
    ParameterSet(const ParameterSet&) = delete;
    ParameterSet& operator=(const ParameterSet&) = delete;

    // Stores CurrentValues under the id, replacing that id's snapshot in place.
    // Answers 0 and stores nothing when the object has no parameters.
    virtual int StorePreset(std::int32_t presetId);
    // Removes the id's snapshot if there is one; always answers 1.
    virtual int DeletePreset(std::int32_t presetId);
    // From := current; To := the id's snapshot, or current when there is none
    // (then the object stays put and the answer is 0). The global transition
    // state is not touched.
    virtual int BeginTransition(std::int32_t presetId);
    // Current := the mix of From and To at TransitionProgress.
    virtual int StepTransition();
    // The name of parameter `index`, or null when there is none; 255 asks for
    // the object's own display name.
    virtual const char* ParameterName(std::uint8_t index) const;
    // Deleting through this view destroys the whole object.
    virtual ~ParameterSet();

    // The snapshot stored under the id, or null.
    PresetSnapshot* FindPreset(std::int32_t presetId) const;
    int PresetCount() const;

    std::uint8_t ParameterCount = 0;
    std::vector<double> CurrentValues;
    std::vector<double> FromValues;
    std::vector<double> ToValues;
    // The per-frame copy that effects fill from CurrentValues and their
    // modifiers adjust; only effects use it.
    std::vector<double> WorkingValues;
    PresetSnapshot* Presets = nullptr;

  protected:
    ParameterSet() = default;
    // Sets ParameterCount and creates the four arrays, all zero.
    void CreateValueArrays(std::uint8_t count);
};

// The shared transition step of a scene object at the start of its per-frame
// work: while a transition runs, step it and refresh the object's open page.
class SceneObject;
void StepRunningTransition(ParameterSet& parameters, SceneObject& object);
