/*
 * Carries a window manager's change from SDL into the window system. IsWindowManagerChange picks
 * the events; FollowWindowManager then compares SDL's present state with the window system's and
 * minimises, restores, moves or resizes where they differ. An event whose state was already taken
 * over changes nothing and gives false.
 */
#include "platform/desktop/WindowManagerEvents.h"

#include "platform/UserInput.h"
#include "platform/Window.h"
#include "platform/desktop/NativeWindows.h"

#include <SDL.h>

namespace platform::desktop {
namespace {

// Marks the native window as following the window manager while it lives.
class FollowingScope {
  public:
    // The mark is set for exactly the scope's lifetime, so early returns clear it too.
    explicit FollowingScope(WindowHandle window) : Window(window) { Mark(true); }
    ~FollowingScope() { Mark(false); }
    FollowingScope(const FollowingScope&) = delete;
    FollowingScope& operator=(const FollowingScope&) = delete;

  private:
    // Looked up each time: the window's procedure may destroy it meanwhile.
    void Mark(bool following) {
        if (NativeWindow* native = FindNative(Window))
            native->FollowingWindowManager = following;
    }
    WindowHandle Window;
};

// Restores first, then moves, then resizes, and answers true if one of these was needed.
bool FollowGeometry(const NativeWindow& native) {
    const WindowHandle window = native.Handle;
    SDL_Window* sdl = native.Sdl;
    bool changed = false;
    if (IsWindowMinimized(window)) {
        RestoreWindowByUser(window);
        changed = true;
    }
    int x = 0, y = 0, width = 0, height = 0;
    SDL_GetWindowPosition(sdl, &x, &y);
    SDL_GetWindowSize(sdl, &width, &height);
    if (!IsWindow(window))
        return changed;
    const Point origin = ClientToScreen(window, Point{0, 0});
    if (origin.X != x || origin.Y != y) {
        const Rect frame = GetWindowRect(window);
        // SDL's position is that of the client area, so the frame moves by the difference. With
        // the frame at 100, the client at 104 and SDL at 204, the frame goes to 200.
        MoveWindowByUser(window, frame.Left + (x - origin.X), frame.Top + (y - origin.Y));
        changed = true;
    }
    // The move can run the window's procedure, which may destroy the window.
    if (!IsWindow(window))
        return changed;
    const Rect client = GetClientRect(window);
    if (client.Width() != width || client.Height() != height) {
        ResizeClientByUser(window, width, height);
        changed = true;
    }
    return changed;
}

} // namespace

bool IsWindowManagerChange(const SDL_Event& event) {
    if (event.type != SDL_WINDOWEVENT)
        return false;
    switch (event.window.event) {
    case SDL_WINDOWEVENT_MOVED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
        return true;
    default:
        return false;
    }
}

// Reads event.window without testing the type, so the caller must pass window events only.
bool FollowWindowManager(const SDL_Event& event) {
    NativeWindow* native = FindNativeBySdlId(event.window.windowID);
    if (!native || !native->Sdl || !native->Shown || !IsWindow(native->Handle))
        return false;
    // Set even when the geometry turns out to be unchanged.
    native->Dirty = true;
    const WindowHandle window = native->Handle;
    FollowingScope scope(window);
    // A minimised window returns before its geometry is compared.
    if (SDL_GetWindowFlags(native->Sdl) & SDL_WINDOW_MINIMIZED) {
        if (IsWindowMinimized(window))
            return false;
        MinimizeWindowByUser(window);
        return true;
    }
    return FollowGeometry(*native);
}

} // namespace platform::desktop
