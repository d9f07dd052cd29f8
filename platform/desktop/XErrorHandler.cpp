#include "platform/desktop/XErrorHandler.h"

#include "platform/desktop/DesktopState.h"

#include <X11/Xlib.h>

namespace platform::desktop {
namespace {

XErrorHandlerState& State() {
    return Desktop().XErrors;
}

// The handler that was installed before ours, as Xlib's own type.
XErrorHandler Previous() {
    return reinterpret_cast<XErrorHandler>(State().Previous);
}

// A request about a window that was destroyed meanwhile (SDL wakes its event
// wait with a message to a window that may be closing, another client's
// window may vanish) fails with BadWindow; nothing is lost by going on.
int Tolerant(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow)
        return 0;
    XErrorHandler previous = Previous();
    return previous ? previous(display, error) : 0;
}

} // namespace

void TolerateVanishedWindows() {
    XErrorHandlerState& s = State();
    if (s.Installed)
        return;
    s.Previous = reinterpret_cast<void (*)()>(XSetErrorHandler(Tolerant));
    s.Installed = true;
}

void RestoreXErrorHandler() {
    XErrorHandlerState& s = State();
    if (!s.Installed)
        return;
    XSetErrorHandler(Previous());
    s = XErrorHandlerState{};
}

} // namespace platform::desktop
