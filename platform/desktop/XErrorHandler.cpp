#include "platform/desktop/XErrorHandler.h"

#include <X11/Xlib.h>

namespace platform::desktop {
namespace {

// Written on the UI thread around SDL's start and stop only.
XErrorHandler Previous = nullptr;
bool Installed = false;

// A request about a window that was destroyed meanwhile (SDL wakes its event
// wait with a message to a window that may be closing, another client's
// window may vanish) fails with BadWindow; nothing is lost by going on.
int Tolerant(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow)
        return 0;
    return Previous ? Previous(display, error) : 0;
}

} // namespace

void TolerateVanishedWindows() {
    if (Installed)
        return;
    Previous = XSetErrorHandler(Tolerant);
    Installed = true;
}

void RestoreXErrorHandler() {
    if (!Installed)
        return;
    XSetErrorHandler(Previous);
    Previous = nullptr;
    Installed = false;
}

} // namespace platform::desktop
