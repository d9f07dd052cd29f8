/*
 * Holds the single program-wide current preset id, starting at 1.
 */
#include "scene/Presets.h"

std::int32_t CurrentPresetId = 1;
