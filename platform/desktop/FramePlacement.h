// Placing a decorated window before it is first mapped, so that the window
// manager's frame goes around the client area where the window system put it.
#pragma once

struct SDL_Window;

namespace platform::desktop {

// Asks the window manager for the frame it will give the unmapped window, and
// moves the window up and left by the frame's edges, so that once mapped its
// client area is at (clientX, clientY). A window manager places a new
// window's frame, not its client area, at the position asked for; without
// this a window would land one caption lower than placed. Does nothing when
// no window manager runs or none tells its frames in advance, and waits a
// bounded time for the answer.
void PlaceBeforeMapping(SDL_Window* sdl, int clientX, int clientY);

} // namespace platform::desktop
