// Beeps and tones.
#pragma once

#include <cstdint>

namespace platform {

// A tone of the given pitch and length. Returns at once; tones play one after
// another in the order asked, from a thread of their own. Thread-safe.
void Beep(int frequencyHz, int durationMs);
// The default beep for a message type (MB_OK and the icon flags).
void MessageBeep(std::uint32_t type);

} // namespace platform
