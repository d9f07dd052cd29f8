// What the window manager does to a window (a move, a drag of the frame,
// maximising, tiling, fullscreen, minimising) reaches the window system as
// the user's own action, so the window's procedure hears WM_MOVE and WM_SIZE.
#pragma once

union SDL_Event;

namespace platform::desktop {

// Whether the event tells of a window manager's change of a window's place,
// size or state.
bool IsWindowManagerChange(const SDL_Event& event);

// Hands the window's present geometry, as the window manager left it, to the
// window system without pushing anything back to the window. Reads the
// window's geometry now, not the event's, as several events of one change may
// still wait. True when the window system changed.
bool FollowWindowManager(const SDL_Event& event);

} // namespace platform::desktop
