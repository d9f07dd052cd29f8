/*
 * Shifts an X11 window that is not mapped yet by the left and top edges of its coming frame.
 * PlaceBeforeMapping is the way in: it turns away windows that are not X11 or have no border, lets
 * AskFrameEdges send the request and poll for the reply, and writes a position only when a reply
 * came. The property readers free Xlib's buffer themselves and hand back plain values. Nothing is
 * kept between calls, and the calling thread sleeps while it waits.
 */
#include "platform/desktop/FramePlacement.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

namespace platform::desktop {
namespace {

// A window manager sets the frame edges within a few milliseconds; one that
// announced the request and never answers costs no more than this.
constexpr std::chrono::milliseconds ExtentsTimeout{250};
// Each poll is a round trip to the X server; with 2 ms of sleep between them, the 250 ms allow
// about 125 at most.
constexpr std::chrono::milliseconds ExtentsPoll{2};

// In the order of the _NET_FRAME_EXTENTS values; ReadFrameEdges fills the members by position, so
// they must not be reordered.
struct FrameEdges {
    long Left = 0, Right = 0, Top = 0, Bottom = 0;
};

// The window named by a property of type WINDOW, or 0.
::Window WindowProperty(Display* display, ::Window window, Atom property) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    ::Window result = 0;
    // Xlib returns format 32 items as C longs, eight bytes each on 64-bit Linux, hence the cast to
    // unsigned long. A property that is not there still gives Success, so type, format and count
    // are checked too.
    if (XGetWindowProperty(display, window, property, 0, 1, False, XA_WINDOW, &type, &format,
                           &count, &after, &data) == Success &&
        type == XA_WINDOW && format == 32 && count == 1)
        result = static_cast<::Window>(*reinterpret_cast<unsigned long*>(data));
    if (data)
        XFree(data);
    return result;
}

// A running window manager keeps a check window that names itself; a window
// manager that has gone leaves the root's properties behind.
bool WindowManagerRuns(Display* display, ::Window root) {
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    ::Window child = WindowProperty(display, root, check);
    return child != 0 && WindowProperty(display, child, check) == child;
}

bool Supports(Display* display, ::Window root, Atom wanted) {
    Atom supported = XInternAtom(display, "_NET_SUPPORTED", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool found = false;
    // The length counts 32-bit units, so up to 4096 atoms are read in this one call.
    if (XGetWindowProperty(display, root, supported, 0, 4096, False, XA_ATOM, &type, &format,
                           &count, &after, &data) == Success &&
        type == XA_ATOM && format == 32) {
        const auto* atoms = reinterpret_cast<const unsigned long*>(data);
        found = std::find(atoms, atoms + count, wanted) != atoms + count;
    }
    if (data)
        XFree(data);
    return found;
}

// Empty until the property holds exactly four cardinals, which the polling loop takes as no answer
// yet.
std::optional<FrameEdges> ReadFrameEdges(Display* display, ::Window window, Atom extents) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::optional<FrameEdges> edges;
    if (XGetWindowProperty(display, window, extents, 0, 4, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        type == XA_CARDINAL && format == 32 && count == 4) {
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        edges = FrameEdges{static_cast<long>(values[0]), static_cast<long>(values[1]),
                           static_cast<long>(values[2]), static_cast<long>(values[3])};
    }
    if (data)
        XFree(data);
    return edges;
}

std::optional<FrameEdges> AskFrameEdges(Display* display, ::Window window) {
    ::Window root = DefaultRootWindow(display);
    Atom request = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
    Atom extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
    // Checked before sending: with nobody to answer, every window would cost the full timeout.
    if (!WindowManagerRuns(display, root) || !Supports(display, root, request))
        return std::nullopt;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = request;
    event.xclient.format = 32;
    // The event goes to the root with the substructure masks because that is where a window
    // manager listens; the window meant is named inside the event.
    XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display);
    const auto deadline = std::chrono::steady_clock::now() + ExtentsTimeout;
    for (;;) {
        // Reading comes before the deadline test, so a reply that arrives during the last sleep
        // still counts. Edges already set on the window end the loop at once.
        if (std::optional<FrameEdges> edges = ReadFrameEdges(display, window, extents))
            return edges;
        if (std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(ExtentsPoll);
    }
}

} // namespace

void PlaceBeforeMapping(SDL_Window* sdl, int clientX, int clientY) {
    SDL_SysWMinfo info;
    // SDL fills the structure only for a caller that states its version first.
    SDL_VERSION(&info.version);
    if (!sdl || !SDL_GetWindowWMInfo(sdl, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    if (SDL_GetWindowFlags(sdl) & SDL_WINDOW_BORDERLESS)
        return;
    Display* display = info.info.x11.display;
    ::Window window = info.info.x11.window;
    std::optional<FrameEdges> edges = AskFrameEdges(display, window);
    if (!edges)
        return;
    // For a client area wanted at (100, 100) and edges of 4 left and 28 top, the frame goes to
    // (96, 72). The right and bottom edges play no part.
    const int frameX = clientX - static_cast<int>(edges->Left);
    const int frameY = clientY - static_cast<int>(edges->Top);
    // The window manager reads the position from the window and from its
    // size hints; both say where the frame goes.
    XMoveWindow(display, window, frameX, frameY);
    if (XSizeHints* hints = XAllocSizeHints()) {
        long supplied = 0;
        // The hints are read first so that everything but x and y is written back as it was. A
        // window without normal hints gets the move alone.
        if (XGetWMNormalHints(display, window, hints, &supplied)) {
            hints->x = frameX;
            hints->y = frameY;
            XSetWMNormalHints(display, window, hints);
        }
        XFree(hints);
    }
    XFlush(display);
}

} // namespace platform::desktop
