// The preset that the editor stores into and transitions towards.
#pragma once

#include <cstdint>

// The preset of the last transition started or preset created; 1 at start, so
// storing before any preset exists stores under id 1.
extern std::int32_t CurrentPresetId;
