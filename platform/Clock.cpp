#include "platform/Clock.h"

#include <chrono>

namespace platform {

std::uint32_t ClockMilliseconds() {
    // Taken on first use, which is the program's static initialisation.
    static const auto start = std::chrono::steady_clock::now();
    auto elapsed = std::chrono::steady_clock::now() - start;
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

} // namespace platform
