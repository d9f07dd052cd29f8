#include "platform/Sound.h"

#include "platform/Backend.h"

namespace platform {

void Beep(int frequencyHz, int durationMs) {
    const Backend& backend = ActiveBackend();
    if (backend.PlayTone && frequencyHz > 0 && durationMs > 0)
        backend.PlayTone(frequencyHz, durationMs);
}

void MessageBeep(std::uint32_t type) {
    const Backend& backend = ActiveBackend();
    if (backend.PlayTone)
        backend.PlayTone(0, 0);
}

} // namespace platform
