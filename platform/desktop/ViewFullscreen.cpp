#include "platform/desktop/ViewFullscreen.h"

#include "platform/desktop/NativeWindows.h"

#include <SDL.h>

namespace platform::desktop {

bool HandleViewKey(const SDL_KeyboardEvent& key) {
    NativeWindow* native = FindNativeBySdlId(key.windowID);
    // The view is the window the program draws with OpenGL.
    if (!native || !native->Sdl || native->PixelFormat == 0)
        return false;
    const bool fullscreen = (SDL_GetWindowFlags(native->Sdl) & SDL_WINDOW_FULLSCREEN) != 0;
    switch (key.keysym.sym) {
    case SDLK_F11:
        // A held key toggles once.
        if (!key.repeat)
            // The window comes back to the rectangle it had before.
            SDL_SetWindowFullscreen(native->Sdl, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        return true;
    case SDLK_ESCAPE:
        if (!fullscreen)
            return false;
        SDL_SetWindowFullscreen(native->Sdl, 0);
        return true;
    default:
        return false;
    }
}

} // namespace platform::desktop
