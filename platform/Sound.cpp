/*
 * Passes sounds to the active backend; Beep drops tones whose pitch or length isn't positive.
 */
#include "platform/Sound.h"

#include "platform/Backend.h"

namespace platform {

void Beep(int frequencyHz, int durationMs) {
    if (frequencyHz > 0 && durationMs > 0)
        ActiveBackend().PlayTone(frequencyHz, durationMs);
}

void MessageBeep(std::uint32_t type) {
    ActiveBackend().PlayTone(0, 0);
}

} // namespace platform
