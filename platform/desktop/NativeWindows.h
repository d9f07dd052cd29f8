// The SDL window behind each visible top-level window of the window system,
// and the OpenGL contexts: the program's own on the main window, and one the
// backend draws dialogs, message boxes and menus with.
#pragma once

#include "platform/Backend.h"
#include "platform/Gl.h"
#include "platform/Types.h"

#include <cstdint>

struct SDL_Window;
struct SDL_Renderer;
struct ImGuiContext;

namespace platform::desktop {

struct NativeWindow {
    WindowHandle Handle{};
    SDL_Window* Sdl = nullptr;
    std::uint32_t SdlId = 0;
    // The program set a pixel format and draws this window with OpenGL; the
    // backend draws every other window itself.
    int PixelFormat = 0;
    // The backend's drawing state for a window it draws.
    ImGuiContext* Ui = nullptr;
    // Where the display offers no OpenGL, the backend draws the window with
    // SDL's software renderer instead, so that its text still reaches the user.
    SDL_Renderer* Software = nullptr;
    // Needs drawing again (backend-drawn windows only).
    bool Dirty = true;
    // The owner the window manager was last told.
    WindowHandle ToldOwner{};
    bool Shown = false;
    // Set while the window manager's geometry of the window is handed to the
    // window system, so that the change is not pushed back to the window.
    bool FollowingWindowManager = false;
    // The driver took the request that this window's swap wait for the
    // display's refresh (windows the program draws with OpenGL).
    bool SwapWaits = false;
};

// The native window of a top-level window; none when it has none yet.
NativeWindow* FindNative(WindowHandle window);
NativeWindow* FindNativeBySdlId(std::uint32_t sdlId);
// The native window of the top-level window that holds window.
NativeWindow* FindNativeOfTopLevel(WindowHandle window);
WindowHandle TopLevelOf(WindowHandle window);
// The window of the open popup menu, which the window system keeps; the
// window is shown only after the menu is open.
bool IsMenuWindow(WindowHandle window);

// Calls visit(NativeWindow&) for every native window.
template <typename Visit> void ForEachNative(Visit visit);

// Keeps the native windows in step with the window system.
void SyncWindow(WindowHandle window, WindowChange change);
// Destroys every native window and OpenGL context, for the stop, which then
// forgets their records.
void DestroyAllNativeWindows();

// OpenGL, as the Backend table asks for it.
int ChooseFormat(WindowHandle window, const PixelFormatRequest& request);
bool SetFormat(WindowHandle window, int format, const PixelFormatRequest& request);
GlContextHandle CreateContext(WindowHandle window);
bool MakeContextCurrent(WindowHandle window, GlContextHandle context);
bool Swap(WindowHandle window);
// The display the window is on: its refresh rate and whether the swap waits.
DisplayPacing PacingOfWindow(WindowHandle window);

// Makes the backend's own context current on a window it draws; false when
// the display offers no OpenGL for it.
bool MakeUiContextCurrent(NativeWindow& native);
// Gives the program back the context it made current last.
void RestoreProgramContext();
// Whether the backend can draw its windows at all.
bool UiDrawingAvailable();

// Stacks the native windows as the window system orders its top-level windows.
void RestackWindows();

} // namespace platform::desktop

#include "platform/desktop/NativeWindowsImpl.h"
