// Fullscreen for the program's view, as a performer wants it on a projector:
// F11 in the view toggles between its window and a borderless view covering
// the monitor the window is on; Escape leaves fullscreen. The window's size
// then reaches the window system as any change the window manager makes.
#pragma once

struct SDL_KeyboardEvent;

namespace platform::desktop {

// True when the key was F11 or Escape for the view and was taken here.
bool HandleViewKey(const SDL_KeyboardEvent& key);

} // namespace platform::desktop
