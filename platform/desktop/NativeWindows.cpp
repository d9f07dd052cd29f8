/*
 * Keeps one record per top-level window and turns the window system's changes into SDL calls, with
 * X11 calls where SDL runs on X11. SyncWindow is the way in for those changes: creation only adds
 * a record, and the SDL window follows either at first showing, for windows the backend draws, or
 * in SetFormat, for windows the program draws with OpenGL. For the latter the order is
 * ChooseFormat, SetFormat, CreateContext, MakeContextCurrent, then Swap. The records, the offered
 * formats and the contexts live in the shared Desktop state. Since the program and the backend use
 * different contexts on one thread, RestoreProgramContext puts the program's back after work that
 * may have changed it.
 */
#include "platform/desktop/NativeWindows.h"

#include "platform/Dialog.h"
#include "platform/FramePacing.h"
#include "platform/GlDriverPin.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "platform/WindowSystem.h"
#include "platform/desktop/DesktopState.h"
#include "platform/desktop/DialogPainter.h"
#include "platform/desktop/FramePlacement.h"
#include "platform/desktop/ScrollView.h"
#include "platform/desktop/ViewDisplay.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>

namespace platform::desktop {
namespace {

// OpenGL. UI thread only.
GlState& Gl() {
    return Desktop().Gl;
}

void ApplyAttributes(const FormatCandidate& f, bool doubleBuffer) {
    // SDL's OpenGL attributes are global and apply to the next window or context created, so
    // whatever an earlier request left is cleared first.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, f.Red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, f.Green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, f.Blue);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, f.Depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, f.Stencil);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, doubleBuffer ? 1 : 0);
}

// The windows the backend draws all share one format, so one context serves them.
void ApplyUiAttributes() {
    ApplyAttributes(FormatCandidate{8, 8, 8, 0, 0}, true);
}

// A system-modal dialog stays above every other window until it is closed.
// Dialogs are the windows of the dialog procedure's class.
bool StaysOnTop(const detail::Window& w) {
    if (w.ExStyle & WS_EX_TOPMOST)
        return true;
    return w.Class->Proc == detail::DialogWindowProc && (w.Style & DS_SYSMODAL);
}

// Every window starts hidden, so that it can be placed before SyncVisibility shows it. The flags
// are read from the styles once, at creation.
Uint32 FlagsFor(const detail::Window& w) {
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    // WS_CAPTION is more than one bit, so the whole mask is compared: a window with only a thin
    // border has part of it and still counts as borderless.
    if ((w.Style & WS_CAPTION) != WS_CAPTION)
        flags |= SDL_WINDOW_BORDERLESS;
    if (w.Style & WS_THICKFRAME)
        flags |= SDL_WINDOW_RESIZABLE;
    if (IsMenuWindow(w.Handle))
        flags |= SDL_WINDOW_POPUP_MENU | SDL_WINDOW_SKIP_TASKBAR;
    if (StaysOnTop(w))
        flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    if (w.ExStyle & WS_EX_TOOLWINDOW)
        flags |= SDL_WINDOW_SKIP_TASKBAR;
    return flags;
}

// The client area's place on screen: the native window covers exactly the
// client area, and the window manager draws the frame around it.
Rect ClientOnScreen(WindowHandle window) {
    // The client rectangle supplies only the size and ClientToScreen the place. A client area of
    // 640 by 480 whose corner is at (100, 150) gives left 100, top 150, right 740, bottom 630.
    Rect client = GetClientRect(window);
    Point origin = ClientToScreen(window, Point{0, 0});
    return Rect{origin.X, origin.Y, origin.X + client.Width(), origin.Y + client.Height()};
}

// Returns null when there is no SDL window or SDL runs on something other than X11, and leaves
// *xwindow untouched then. Callers must test the display before they use the window id.
Display* XDisplayOf(SDL_Window* sdl, ::Window* xwindow) {
    SDL_SysWMinfo info;
    // SDL checks this version to know the layout of the structure, so it has to be filled in
    // before the call.
    SDL_VERSION(&info.version);
    if (!sdl || !SDL_GetWindowWMInfo(sdl, &info) || info.subsystem != SDL_SYSWM_X11)
        return nullptr;
    *xwindow = info.info.x11.window;
    return info.info.x11.display;
}

// Tells the window manager about an owner once per change of owner. While the owner has no SDL
// window nothing is recorded in ToldOwner, so the next RestackWindows tries again.
void TellOwner(NativeWindow& native) {
    detail::Window* w = detail::FindWindow(native.Handle);
    if (!w || !native.Sdl || w->Owner == native.ToldOwner)
        return;
    NativeWindow* owner = FindNative(w->Owner);
    if (!owner || !owner->Sdl)
        return;
    // Keeps the owned window above its owner where the window manager allows.
    SDL_SetWindowModalFor(native.Sdl, owner->Sdl);
    native.ToldOwner = w->Owner;
}

// Window managers (and tools) find a window's process by its _NET_WM_PID.
void TellProcess(SDL_Window* sdl) {
    ::Window xwindow = 0;
    Display* display = XDisplayOf(sdl, &xwindow);
    if (!display)
        return;
    // Xlib takes properties of format 32 as an array of long, even where long has 64 bits, so the
    // pid is widened first. Passing the address of an int would make Xlib read past it.
    long pid = static_cast<long>(getpid());
    Atom property = XInternAtom(display, "_NET_WM_PID", False);
    XChangeProperty(display, xwindow, property, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&pid), 1);
}

// The caller must have set the OpenGL attributes already, since SDL picks the window's visual from
// them here. On failure native is left unchanged, which lets EnsureDrawnWindow try again without
// OpenGL.
bool CreateSdlWindow(NativeWindow& native, const detail::Window& w) {
    Rect r = ClientOnScreen(native.Handle);
    // A client area may be empty, so each side is held to at least one pixel.
    SDL_Window* sdl = SDL_CreateWindow(w.Text.c_str(), r.Left, r.Top, std::max(1, r.Width()),
                                       std::max(1, r.Height()), FlagsFor(w));
    if (!sdl)
        return false;
    native.Sdl = sdl;
    native.SdlId = SDL_GetWindowID(sdl);
    native.Dirty = true;
    TellProcess(sdl);
    TellOwner(native);
    return true;
}

// A window the backend draws gets its native window when it is first shown.
bool EnsureDrawnWindow(NativeWindow& native) {
    // Does nothing for a window that already has its SDL window, so SyncVisibility can call it at
    // each showing.
    if (native.Sdl)
        return true;
    detail::Window* w = detail::FindWindow(native.Handle);
    if (!w)
        return false;
    ApplyUiAttributes();
    if (!CreateSdlWindow(native, *w)) {
        // Without OpenGL the window is drawn in software.
        SDL_GL_ResetAttributes();
        Rect r = ClientOnScreen(native.Handle);
        SDL_Window* sdl =
            SDL_CreateWindow(w->Text.c_str(), r.Left, r.Top, std::max(1, r.Width()),
                             std::max(1, r.Height()), FlagsFor(*w) & ~SDL_WINDOW_OPENGL);
        if (!sdl)
            return false;
        native.Sdl = sdl;
        native.SdlId = SDL_GetWindowID(sdl);
        TellProcess(sdl);
        TellOwner(native);
        // The window is kept even when no renderer can be made; it then gets no drawing state, but
        // the call still succeeds.
        native.Software = SDL_CreateRenderer(sdl, -1, SDL_RENDERER_SOFTWARE);
        if (native.Software)
            CreateUi(native);
        return true;
    }
    CreateUi(native);
    return true;
}

// Drops the record and all that hangs on it. The drawing state goes before the SDL window it
// belongs to, and a context is released from the window before the window is destroyed. The
// program's contexts themselves stay in the table until DestroyAllNativeWindows.
void DestroyNative(WindowHandle window) {
    auto& table = NativeWindowTable();
    auto it = table.find(window.Id);
    if (it == table.end())
        return;
    NativeWindow& native = *it->second;
    DestroyUi(native);
    if (native.Sdl) {
        if (SDL_GL_GetCurrentWindow() == native.Sdl)
            SDL_GL_MakeCurrent(native.Sdl, nullptr);
        SDL_DestroyWindow(native.Sdl);
    }
    // The program's window is going, so its context must no longer be restored. When another
    // window was destroyed, the call below makes the program's context current again.
    if (Gl().ProgramWindow == window) {
        Gl().ProgramWindow = WindowHandle{};
        Gl().ProgramContext = 0;
    }
    table.erase(it);
    RestoreProgramContext();
}

// Pushes the window system's position and size to SDL, calling SDL only for what differs. A
// minimized window keeps its old geometry until it is restored.
void SyncGeometry(NativeWindow& native) {
    detail::Window* w = detail::FindWindow(native.Handle);
    if (!w || !native.Sdl)
        return;
    // The window already has the geometry the window system is being told.
    if (native.FollowingWindowManager) {
        // Pushing the geometry back would answer the window manager with its own change. The
        // content still has to be drawn for the new size.
        native.Dirty = true;
        return;
    }
    Uint32 flags = SDL_GetWindowFlags(native.Sdl);
    if (w->Minimized) {
        if (!(flags & SDL_WINDOW_MINIMIZED) && native.Shown)
            SDL_MinimizeWindow(native.Sdl);
        return;
    }
    if (flags & SDL_WINDOW_MINIMIZED)
        SDL_RestoreWindow(native.Sdl);
    Rect r = ClientOnScreen(native.Handle);
    int x = 0, y = 0, width = 0, height = 0;
    SDL_GetWindowPosition(native.Sdl, &x, &y);
    SDL_GetWindowSize(native.Sdl, &width, &height);
    if (x != r.Left || y != r.Top)
        SDL_SetWindowPosition(native.Sdl, r.Left, r.Top);
    // An empty client area is not passed on; the SDL window keeps its last size until both sides
    // are positive.
    if ((width != r.Width() || height != r.Height()) && r.Width() > 0 && r.Height() > 0)
        SDL_SetWindowSize(native.Sdl, r.Width(), r.Height());
    native.Dirty = true;
}

// Showing creates the SDL window if the backend draws this one; hiding keeps it, so that a later
// showing reuses it. A window with a pixel format already got its SDL window from SetFormat.
void SyncVisibility(NativeWindow& native) {
    detail::Window* w = detail::FindWindow(native.Handle);
    if (!w)
        return;
    if (w->Visible()) {
        if (native.PixelFormat == 0 && !EnsureDrawnWindow(native))
            return;
        if (!native.Sdl)
            return;
        if (!native.Shown) {
            if (native.PixelFormat != 0)
                PlaceOnViewDisplay(native.Handle);
            SyncGeometry(native);
            Rect client = ClientOnScreen(native.Handle);
            // The client area is read again after the steps above, and the place is given before
            // SDL_ShowWindow maps the window.
            PlaceBeforeMapping(native.Sdl, client.Left, client.Top);
            SDL_ShowWindow(native.Sdl);
            native.Shown = true;
            native.Dirty = true;
            // RestackWindows skips windows not marked as shown, so this has to come after Shown is
            // set.
            RestackWindows();
        }
        return;
    }
    if (native.Shown && native.Sdl) {
        SDL_HideWindow(native.Sdl);
        native.Shown = false;
    }
}

} // namespace

std::map<std::uint32_t, std::unique_ptr<NativeWindow>>& NativeWindowTable() {
    return Desktop().Natives;
}

NativeWindow* FindNative(WindowHandle window) {
    auto& table = NativeWindowTable();
    auto it = table.find(window.Id);
    return it == table.end() ? nullptr : it->second.get();
}

NativeWindow* FindNativeBySdlId(std::uint32_t sdlId) {
    // SdlId keeps its old value when SetFormat drops an SDL window, so an entry counts only while
    // Sdl is set.
    for (auto& [id, native] : NativeWindowTable())
        if (native->Sdl && native->SdlId == sdlId)
            return native.get();
    return nullptr;
}

// Climbs the parents until it meets a window that is no child. A top-level window yields itself;
// an unknown window or a broken chain yields an empty handle.
WindowHandle TopLevelOf(WindowHandle window) {
    detail::Window* w = detail::FindWindow(window);
    while (w && w->IsChild())
        w = detail::FindWindow(w->Parent);
    return w ? w->Handle : WindowHandle{};
}

NativeWindow* FindNativeOfTopLevel(WindowHandle window) {
    return FindNative(TopLevelOf(window));
}

void SyncWindow(WindowHandle window, WindowChange change) {
    detail::Window* w = detail::FindWindow(window);
    // Handled before the check on w, so that the native side is cleaned up even if the window
    // system no longer finds the window.
    if (change == WindowChange::Destroyed) {
        ForgetScroll(window);
        DestroyNative(window);
        return;
    }
    if (!w)
        return;
    if (w->IsChild()) {
        // A control changed: its dialog is drawn again.
        if (NativeWindow* top = FindNativeOfTopLevel(window))
            top->Dirty = true;
        return;
    }
    auto& table = NativeWindowTable();
    if (change == WindowChange::Created) {
        // Only the record is made here. Whether the program or the backend will draw the window is
        // not known until a format is set or the window is first shown.
        auto native = std::make_unique<NativeWindow>();
        native->Handle = window;
        table[window.Id] = std::move(native);
        return;
    }
    NativeWindow* native = FindNative(window);
    if (!native)
        return;
    switch (change) {
    case WindowChange::Shown:
    case WindowChange::Hidden:
        SyncVisibility(*native);
        break;
    case WindowChange::Moved:
        SyncGeometry(*native);
        break;
    case WindowChange::Text:
        if (native->Sdl)
            SDL_SetWindowTitle(native->Sdl, w->Text.c_str());
        native->Dirty = true;
        break;
    case WindowChange::ZOrder:
        RestackWindows();
        break;
    case WindowChange::State:
        // The program's own window changes state with every frame it asks
        // for; only the windows the backend draws care.
        if (native->PixelFormat == 0)
            native->Dirty = true;
        break;
    default:
        break;
    }
}

bool IsMenuWindow(WindowHandle window) {
    return window && detail::CurrentOpenMenu().Window == window;
}

void RestackWindows() {
    // Bottom to top, so that the topmost window ends up above all others, and
    // the windows that stay on top above every other one.
    std::vector<WindowHandle> order = GetTopLevelWindows();
    // The list runs from topmost to bottom. With A, B, C where only B stays on top, the partition
    // gives B, A, C, and the reverse walk raises C, A, B, which leaves B above the rest. Being
    // stable, it keeps the order within both groups.
    std::stable_partition(order.begin(), order.end(), [](WindowHandle h) {
        detail::Window* w = detail::FindWindow(h);
        return w && StaysOnTop(*w);
    });
    Display* display = nullptr;
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        NativeWindow* native = FindNative(*it);
        if (!native || !native->Sdl || !native->Shown)
            continue;
        TellOwner(*native);
        ::Window xwindow = 0;
        if (Display* d = XDisplayOf(native->Sdl, &xwindow)) {
            XRaiseWindow(d, xwindow);
            display = d;
        }
    }
    // Xlib buffers requests, so the raises are sent now instead of with some later call.
    if (display)
        XFlush(display);
}

void DestroyAllNativeWindows() {
    // DestroyNative erases from the table, which would invalidate a loop over it, so the handles
    // are copied first.
    std::vector<WindowHandle> handles;
    for (auto& [id, native] : NativeWindowTable())
        handles.push_back(native->Handle);
    for (WindowHandle h : handles)
        DestroyNative(h);
    GlState& gl = Gl();
    for (auto& [handle, context] : gl.Contexts)
        SDL_GL_DeleteContext(context);
    if (gl.UiContext)
        SDL_GL_DeleteContext(gl.UiContext);
}

// Returns a one-based number into the offered formats, or 0 when no candidate works. If a request
// for depth 24 and stencil 8 fails but depth 24 without stencil succeeds as the first format ever
// offered, the result is 1 and SetFormat reads entry 0. Each successful call adds an entry, so
// equal requests get different numbers.
int ChooseFormat(WindowHandle window, const PixelFormatRequest& request) {
    bool doubleBuffer = (request.Flags & PFD_DOUBLEBUFFER) != 0;
    int depth = request.DepthBits;
    int stencil = request.StencilBits;
    // From the request down to the least a window could be drawn with; the
    // first the display can give is the closest.
    const std::array<FormatCandidate, 6> candidates{{
        {8, 8, 8, depth, stencil},
        {8, 8, 8, depth, 0},
        {5, 6, 5, depth, stencil},
        {5, 6, 5, depth, 0},
        {8, 8, 8, 0, 0},
        {1, 1, 1, 0, 0},
    }};
    for (const FormatCandidate& candidate : candidates) {
        ApplyAttributes(candidate, doubleBuffer);
        // A hidden window of one pixel tests the candidate, as SDL fails to create an OpenGL
        // window when the display has no matching format.
        SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!probe)
            continue;
        SDL_DestroyWindow(probe);
        Gl().Offered.push_back(candidate);
        Gl().OfferedDouble.push_back(doubleBuffer);
        return static_cast<int>(Gl().Offered.size());
    }
    return 0;
}

namespace {

// Asks that the current context's swaps wait for the display's refresh, as a
// desktop driver does for a program that asks nothing: adaptive where offered
// (a late frame is shown at once instead of a refresh later), else plain.
// VONDREL_FRAME_RATE's unlimited or fixed rate turns the wait off. True when
// the driver took a wait.
bool RequestSwapInterval() {
    if (CurrentFrameRateSetting().Mode != FrameRateSetting::Kind::Display) {
        SDL_GL_SetSwapInterval(0);
        return false;
    }
    // SDL returns 0 when it accepts an interval, so plain waiting is asked for only if the
    // adaptive kind was refused.
    return SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
}

} // namespace

bool SetFormat(WindowHandle window, int format, const PixelFormatRequest& request) {
    NativeWindow* native = FindNative(window);
    detail::Window* w = detail::FindWindow(window);
    GlState& gl = Gl();
    if (!native || !w || format <= 0 || format > static_cast<int>(gl.Offered.size()))
        return false;
    // A window's format is set once: asking for the same number again succeeds, any other fails.
    if (native->PixelFormat != 0)
        return native->PixelFormat == format;
    // The backend may already have shown this window as its own. The OpenGL format is fixed when
    // the SDL window is created, so that window is replaced by a new one.
    if (native->Sdl) {
        DestroyUi(*native);
        SDL_DestroyWindow(native->Sdl);
        native->Sdl = nullptr;
        native->Shown = false;
    }
    ApplyAttributes(gl.Offered[static_cast<std::size_t>(format - 1)],
                    gl.OfferedDouble[static_cast<std::size_t>(format - 1)]);
    if (!CreateSdlWindow(*native, *w))
        return false;
    native->PixelFormat = format;
    // Shown is false for a replaced window, so this brings it back at once if the window system
    // has it visible.
    SyncVisibility(*native);
    return true;
}

// Needs a window that has been through SetFormat. Returns 0 on failure, the same value
// MakeContextCurrent takes to mean no context.
GlContextHandle CreateContext(WindowHandle window) {
    NativeWindow* native = FindNative(window);
    GlState& gl = Gl();
    if (!native || !native->Sdl || native->PixelFormat == 0)
        return 0;
    std::size_t index = static_cast<std::size_t>(native->PixelFormat - 1);
    // Other windows may have changed the global attributes since SetFormat, so this window's
    // format is applied again.
    ApplyAttributes(gl.Offered[index], gl.OfferedDouble[index]);
    SDL_GLContext context = SDL_GL_CreateContext(native->Sdl);
    if (!context)
        return 0;
    KeepGlDriverLoaded();
    // SDL makes a new context current, and the swap interval belongs to the current context, so
    // this must run before the program's earlier context is restored. If there was none to
    // restore, the new context stays current.
    native->SwapWaits = RequestSwapInterval();
    GlContextHandle handle = LastingDesktop().NextContext++;
    gl.Contexts[handle] = context;
    RestoreProgramContext();
    return handle;
}

bool MakeContextCurrent(WindowHandle window, GlContextHandle context) {
    GlState& gl = Gl();
    // Context 0 releases the current one and clears the record, so that RestoreProgramContext does
    // not bring it back.
    if (context == 0) {
        gl.ProgramWindow = WindowHandle{};
        gl.ProgramContext = 0;
        return SDL_GL_MakeCurrent(SDL_GL_GetCurrentWindow(), nullptr) == 0;
    }
    NativeWindow* native = FindNative(window);
    auto it = gl.Contexts.find(context);
    if (!native || !native->Sdl || native->PixelFormat == 0 || it == gl.Contexts.end())
        return false;
    if (SDL_GL_MakeCurrent(native->Sdl, it->second) != 0)
        return false;
    // Recorded only after SDL has accepted the switch; a failed call leaves the earlier pair to be
    // restored.
    gl.ProgramWindow = window;
    gl.ProgramContext = context;
    return true;
}

// RefreshHz stays 0 when SDL cannot name the display, read its mode or tell its rate. Without an
// SDL window the default pacing is returned.
DisplayPacing PacingOfWindow(WindowHandle window) {
    NativeWindow* native = FindNative(window);
    if (!native || !native->Sdl)
        return DisplayPacing{};
    DisplayPacing pacing{.Shown = true, .RefreshHz = 0, .SwapWaits = native->SwapWaits};
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(native->Sdl);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        pacing.RefreshHz = mode.refresh_rate;
    return pacing;
}

bool Swap(WindowHandle window) {
    NativeWindow* native = FindNative(window);
    if (!native || !native->Sdl || native->PixelFormat == 0)
        return false;
    SDL_GL_SwapWindow(native->Sdl);
    return true;
}

// Creates the one shared context on first use and otherwise switches it to this window. Windows
// the program draws and windows drawn in software are refused without counting as a failure of
// OpenGL.
bool MakeUiContextCurrent(NativeWindow& native) {
    GlState& gl = Gl();
    if (!native.Sdl || native.PixelFormat != 0 ||
        !(SDL_GetWindowFlags(native.Sdl) & SDL_WINDOW_OPENGL))
        return false;
    if (!gl.UiContext) {
        // A failed creation is remembered and not tried again.
        if (gl.UiContextFailed)
            return false;
        ApplyUiAttributes();
        gl.UiContext = SDL_GL_CreateContext(native.Sdl);
        if (!gl.UiContext) {
            gl.UiContextFailed = true;
            return false;
        }
        KeepGlDriverLoaded();
        // Drawing a dialog or menu should not hold up the UI thread until the next refresh. The
        // new context is already current, so nothing needs switching.
        SDL_GL_SetSwapInterval(0);
        return true;
    }
    return SDL_GL_MakeCurrent(native.Sdl, gl.UiContext) == 0;
}

// Does nothing when the program has no current context or its window or context is gone; whatever
// is current then stays so.
void RestoreProgramContext() {
    GlState& gl = Gl();
    NativeWindow* native = FindNative(gl.ProgramWindow);
    auto it = gl.Contexts.find(gl.ProgramContext);
    if (native && native->Sdl && it != gl.Contexts.end())
        SDL_GL_MakeCurrent(native->Sdl, it->second);
}

bool UiDrawingAvailable() {
    // Turns false only after an attempt to create the shared context has failed, so it is true
    // before the first attempt.
    return !Gl().UiContextFailed;
}

} // namespace platform::desktop
