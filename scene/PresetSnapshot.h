// One stored preset of a parameter set.
#pragma once

#include <cstdint>
#include <vector>

// Owned by its ParameterSet, linked in its Presets list; holds exactly
// ParameterCount values.
struct PresetSnapshot {
    std::int32_t PresetId = 0;
    PresetSnapshot* Next = nullptr;
    std::vector<double> Values;
};
