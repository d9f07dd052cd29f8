// Turns SDL's events into the window system's user-input functions, the one
// road by which a person's actions reach the program.
#pragma once

union SDL_Event;

namespace platform::desktop {

// True when the event reached the window system.
bool RouteEvent(const SDL_Event& event);
// Forgets any drag in progress (at shutdown).
void ResetInputRouter();

} // namespace platform::desktop
