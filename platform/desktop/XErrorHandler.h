// Keeps X protocol errors about windows that are already gone from ending the
// program, as Xlib's default handler would.
#pragma once

namespace platform::desktop {

// Installed before SDL opens the display, so that SDL's own handler passes
// such errors on to it and puts it back when SDL closes its connections.
void TolerateVanishedWindows();
// Gives the handler that was installed before back, once SDL is gone.
void RestoreXErrorHandler();

} // namespace platform::desktop
