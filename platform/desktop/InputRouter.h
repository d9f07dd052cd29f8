// Turns SDL's events into the window system's user-input functions, the one
// road by which a person's actions reach the program.
#pragma once

#include "platform/Types.h"

union SDL_Event;

namespace platform::desktop {

struct ScrollLayout;

// True when the event reached the window system.
bool RouteEvent(const SDL_Event& event);

// For the control views' presses (views/).
// The modifier keys held now, as MK_ flags.
WParam KeysHeld();
// Until the left button comes up, every move goes to the control's view's
// Hold; grab is where the press landed on the held part.
void HoldControl(WindowHandle control, float grab);
// A press on a scroll bar: the arrows move one row, the track a page, the
// thumb is held. False when the press was not on the bar.
bool PressScrollBar(WindowHandle control, const ScrollLayout& layout, Point client);
// Draws the control's top-level window again.
void Redraw(WindowHandle control);

} // namespace platform::desktop
