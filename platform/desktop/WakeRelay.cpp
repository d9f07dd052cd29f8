/*
 * A thread of the relay's own sleeps on the wake signal and pushes one SDL event per wake.
 */
#include "platform/desktop/WakeRelay.h"

#include <SDL.h>

namespace platform::desktop {

WakeRelay::WakeRelay(const WakeSignal& signal, std::uint32_t eventType)
    : Signal(signal), EventType(eventType), Thread([this] { Run(); }) {}

WakeRelay::~WakeRelay() {
    // Set before the raise, so that the thread it wakes finds the flag and leaves.
    Stopping = true;
    Signal.Raise();
    Thread.join();
}

void WakeRelay::Run() {
    while (!Stopping.load()) {
        if (!Signal.Wait(-1) || Stopping.load())
            continue;
        SDL_Event event{};
        event.type = EventType;
        SDL_PushEvent(&event);
    }
}

} // namespace platform::desktop
