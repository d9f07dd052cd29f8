// The program's clock.
#pragma once

#include <cstdint>

namespace platform {

// Milliseconds since the program started, from a steady clock (wall-clock
// time, not processor time).
std::uint32_t ClockMilliseconds();

} // namespace platform
