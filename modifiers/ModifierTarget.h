// How the modifiers that drive one chosen parameter reach it.
#pragma once

#include "scene/Modifier.h"
#include "scene/ParameterSet.h"

#include <cstdint>

// Adds the value to the effect's working parameter `target`. Nothing for
// NoTargetParameter, nor for an index the effect does not have (the
// Parameter list offers only the effect's own, so that is never the case for
// a modifier made through the editor).
inline void AddToTargetParameter(ParameterSet& effect, std::uint8_t target, double value) {
    if (target == NoTargetParameter || target >= effect.WorkingValues.size())
        return;
    effect.WorkingValues[target] += value;
}
