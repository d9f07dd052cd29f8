/*
 * Keeps pending wakes in the counter of a non-blocking eventfd. Raise adds one, and Wait polls and
 * then reads, which sets the counter back to zero, so three raises end a single Wait.
 */
#include "platform/WakeSignal.h"

#include <chrono>
#include <cstdint>
#include <thread>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace platform {

WakeSignal::WakeSignal() : Fd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

WakeSignal::~WakeSignal() {
    if (Fd >= 0)
        close(Fd);
}

void WakeSignal::Raise() const noexcept {
    if (Fd < 0)
        return;
    const std::uint64_t one = 1;
    // A full counter already wakes the waiter, so a refused write loses nothing.
    [[maybe_unused]] const ssize_t written = write(Fd, &one, sizeof one);
}

bool WakeSignal::Wait(int timeoutMs) const noexcept {
    if (Fd < 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs < 0 ? 10 : timeoutMs));
        return false;
    }
    pollfd ready{Fd, POLLIN, 0};
    if (poll(&ready, 1, timeoutMs) <= 0)
        return false;
    std::uint64_t count = 0;
    // The descriptor does not block, so if Clear emptied the counter after the poll, this answers
    // false at once.
    return read(Fd, &count, sizeof count) == static_cast<ssize_t>(sizeof count);
}

void WakeSignal::Clear() const noexcept {
    if (Fd < 0)
        return;
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t got = read(Fd, &count, sizeof count);
}

} // namespace platform
