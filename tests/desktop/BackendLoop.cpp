/*
 * Pumps window messages between checks of a condition, sleeping briefly only when none is waiting.
 */
#include "tests/desktop/BackendLoop.h"

#include "platform/Window.h"

#include <chrono>
#include <thread>

namespace desktop_tests {

bool PumpFor(const std::function<bool()>& done, int timeoutMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        if (done())
            return true;
        if (platform::PumpMessage(false) == platform::PumpResult::Idle)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Counts a condition met during the last turn; with timeoutMs 0 this is the only check.
    return done();
}

} // namespace desktop_tests
