// The backend tests run the window system's loop in their own process: a
// wait there must keep the loop turning, or nothing the display sends is seen.
#pragma once

#include <functional>

namespace desktop_tests {

// Runs the loop until done() or timeoutMs; every wait has an end.
bool PumpFor(const std::function<bool()>& done, int timeoutMs);

} // namespace desktop_tests
