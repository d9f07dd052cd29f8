// Turns the backend's wake signal into SDL's wake event on a thread of its
// own, so that the threads that wake the loop (a sound callback among them)
// never enter SDL's event queue, which locks and allocates.
#pragma once

#include "platform/WakeSignal.h"

#include <atomic>
#include <cstdint>
#include <thread>

namespace platform::desktop {

class WakeRelay {
  public:
    // The signal outlives the relay; eventType is SDL's registered wake event.
    WakeRelay(const WakeSignal& signal, std::uint32_t eventType);
    // Stops and joins the thread, before SDL's events go.
    ~WakeRelay();
    WakeRelay(const WakeRelay&) = delete;
    WakeRelay& operator=(const WakeRelay&) = delete;

  private:
    void Run();

    const WakeSignal& Signal;
    const std::uint32_t EventType;
    // Set by the UI thread to end the thread, read by the thread.
    std::atomic<bool> Stopping{false};
    std::thread Thread;
};

} // namespace platform::desktop
