/*
 * Gives windows real OpenGL through Mesa's surfaceless EGL platform, with framebuffer objects
 * standing in for window surfaces. Creating a context starts the display on first need; making
 * that context current looks up the framebuffer entry points and builds or binds the window's
 * target. A swap then copies the target into the window's last frame, which tests read back later.
 * Displays, contexts, targets and frames live in the state of one start, while entry points and
 * the handle counter outlast it. A target's objects belong to one context, so that context must be
 * current before they are built, read or freed.
 */
#include "platform/headless/OffscreenGl.h"

#include "platform/GlDriverPin.h"
#include "platform/Window.h"
#include "platform/headless/HeadlessState.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

namespace platform::headless::detail {

// Every pointer is stored even when its look-up gives null, and the answer is true only if all
// nine are set. The caller keeps that answer and must not call through any of them when it is
// false.
bool FramebufferFunctions::Load() {
    GenFramebuffers =
        reinterpret_cast<PFNGLGENFRAMEBUFFERSPROC>(eglGetProcAddress("glGenFramebuffers"));
    DeleteFramebuffers =
        reinterpret_cast<PFNGLDELETEFRAMEBUFFERSPROC>(eglGetProcAddress("glDeleteFramebuffers"));
    BindFramebuffer =
        reinterpret_cast<PFNGLBINDFRAMEBUFFERPROC>(eglGetProcAddress("glBindFramebuffer"));
    GenRenderbuffers =
        reinterpret_cast<PFNGLGENRENDERBUFFERSPROC>(eglGetProcAddress("glGenRenderbuffers"));
    DeleteRenderbuffers =
        reinterpret_cast<PFNGLDELETERENDERBUFFERSPROC>(eglGetProcAddress("glDeleteRenderbuffers"));
    BindRenderbuffer =
        reinterpret_cast<PFNGLBINDRENDERBUFFERPROC>(eglGetProcAddress("glBindRenderbuffer"));
    RenderbufferStorage =
        reinterpret_cast<PFNGLRENDERBUFFERSTORAGEPROC>(eglGetProcAddress("glRenderbufferStorage"));
    FramebufferRenderbuffer = reinterpret_cast<PFNGLFRAMEBUFFERRENDERBUFFERPROC>(
        eglGetProcAddress("glFramebufferRenderbuffer"));
    CheckFramebufferStatus = reinterpret_cast<PFNGLCHECKFRAMEBUFFERSTATUSPROC>(
        eglGetProcAddress("glCheckFramebufferStatus"));
    return GenFramebuffers && DeleteFramebuffers && BindFramebuffer && GenRenderbuffers &&
           DeleteRenderbuffers && BindRenderbuffer && RenderbufferStorage &&
           FramebufferRenderbuffer && CheckFramebufferStatus;
}

namespace {

// Only the UI thread reaches the offscreen state.
OffscreenState& Offscreen() {
    return State().Offscreen;
}

// The driver's framebuffer entry points, kept for the process.
const FramebufferFunctions& Fb() {
    return Lasting().Framebuffer;
}

// Call it right after the EGL call that failed: eglGetError tells of the latest EGL call on this
// thread and resets the error as it is read.
void ReportUnavailable(const char* why) {
    std::fprintf(stderr, "headless OpenGL unavailable: %s (EGL error 0x%x)\n", why,
                 static_cast<unsigned>(eglGetError()));
}

// Makes one attempt per start and remembers how it went, so a failure is reported once and later
// calls just answer false. The fresh OffscreenState that a stop puts in place allows a new
// attempt.
bool InitDisplay() {
    OffscreenState& s = Offscreen();
    if (s.InitTried)
        return s.Available;
    s.InitTried = true;
    // Tests compare rendered pixels, so they want the same software renderer on
    // every machine; a caller's own choice is kept.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        ReportUnavailable("no eglGetPlatformDisplayEXT");
        return false;
    }
    s.Display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (s.Display == EGL_NO_DISPLAY || !eglInitialize(s.Display, &major, &minor)) {
        ReportUnavailable("the surfaceless platform does not start");
        // With no display recorded, ReleaseOffscreenGl returns at once instead of terminating
        // something that never started.
        s.Display = EGL_NO_DISPLAY;
        return false;
    }
    KeepGlDriverLoaded();
    // EGL's default API is OpenGL ES, so without this the contexts would be of the wrong kind.
    // When it fails, Display stays set, and the release still terminates the display that was
    // initialised.
    if (!eglBindAPI(EGL_OPENGL_API)) {
        ReportUnavailable("desktop OpenGL is not offered");
        return false;
    }
    s.Available = true;
    return true;
}

EGLContext NewEglContext() {
    OffscreenState& s = Offscreen();
    const EGLint attributes[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                 EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
    // No context is passed to share with, so nothing made in one context is visible in another.
    // That is why a WindowTarget records the context it belongs to.
    EGLContext context = eglCreateContext(s.Display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context != EGL_NO_CONTEXT)
        return context;
    // Without configless contexts, any OpenGL-capable configuration will do:
    // nothing is drawn to an EGL surface.
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(s.Display, configAttributes, &config, 1, &count) || count < 1)
        return EGL_NO_CONTEXT;
    return eglCreateContext(s.Display, config, EGL_NO_CONTEXT, attributes);
}

// The target's own context must be current, as object names mean nothing in another. Zero names
// are harmless here, so a fresh target may be passed, and clearing the names makes a second call
// harmless too.
void FreeTargetObjects(WindowTarget& target) {
    const FramebufferFunctions& fb = Fb();
    if (target.Framebuffer)
        fb.DeleteFramebuffers(1, &target.Framebuffer);
    GLuint renderbuffers[] = {target.Color, target.DepthStencil};
    fb.DeleteRenderbuffers(2, renderbuffers);
    target.Framebuffer = target.Color = target.DepthStencil = 0;
}

// Builds the framebuffer at the window's client size and binds it. The
// context of the target must be current.
bool BuildTarget(WindowHandle window, WindowTarget& target) {
    const FramebufferFunctions& fb = Fb();
    FreeTargetObjects(target);
    Rect client = GetClientRect(window);
    // The client size is recorded as it is, zero included, while the storage gets at least one
    // pixel each way. A client area of 0 x 300 is kept as 0 x 300 but stored as 1 x 300; recording
    // the 1 would make SizeMatches fail and rebuild the target each time.
    target.Width = std::max(0, client.Width());
    target.Height = std::max(0, client.Height());
    GLsizei width = std::max(1, target.Width);
    GLsizei height = std::max(1, target.Height);
    fb.GenFramebuffers(1, &target.Framebuffer);
    fb.BindFramebuffer(GL_FRAMEBUFFER, target.Framebuffer);
    fb.GenRenderbuffers(1, &target.Color);
    fb.BindRenderbuffer(GL_RENDERBUFFER, target.Color);
    fb.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    fb.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target.Color);
    fb.GenRenderbuffers(1, &target.DepthStencil);
    fb.BindRenderbuffer(GL_RENDERBUFFER, target.DepthStencil);
    // One packed renderbuffer serves as both depth and stencil, hence the combined attachment
    // point below.
    fb.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    fb.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                               target.DepthStencil);
    // This does not detach the storage from the framebuffer, which stays bound for the program to
    // draw into.
    fb.BindRenderbuffer(GL_RENDERBUFFER, 0);
    if (fb.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        std::fprintf(stderr, "headless OpenGL: framebuffer %dx%d incomplete\n", width, height);
        return false;
    }
    return true;
}

// Looks without switching, so that swaps and resizes leave the program's choice of context alone.
// Handle 0 is never current, since the counter starts at 1.
bool IsCurrent(GlContextHandle context) {
    OffscreenState& s = Offscreen();
    auto it = s.Contexts.find(context);
    return it != s.Contexts.end() && eglGetCurrentContext() == it->second;
}

bool MakeEglCurrent(GlContextHandle context) {
    OffscreenState& s = Offscreen();
    auto it = s.Contexts.find(context);
    if (it == s.Contexts.end())
        return false;
    if (eglGetCurrentContext() == it->second)
        return true;
    // No surface is needed, as drawing goes to a framebuffer object.
    return eglMakeCurrent(s.Display, EGL_NO_SURFACE, EGL_NO_SURFACE, it->second) == EGL_TRUE;
}

// Clamps just as BuildTarget does; otherwise a negative client size would never match what was
// recorded.
bool SizeMatches(WindowHandle window, const WindowTarget& target) {
    Rect client = GetClientRect(window);
    return std::max(0, client.Width()) == target.Width &&
           std::max(0, client.Height()) == target.Height;
}

} // namespace

GlContextHandle CreateOffscreenContext(WindowHandle window) {
    // The window is checked first, so that a bad one does not use up the start's single attempt at
    // the display.
    if (!IsWindow(window) || !InitDisplay())
        return 0;
    OffscreenState& s = Offscreen();
    EGLContext context = NewEglContext();
    if (context == EGL_NO_CONTEXT) {
        ReportUnavailable("no compatibility-profile context");
        return 0;
    }
    // The context is not made current here, and the window gets no framebuffer until
    // MakeOffscreenContextCurrent.
    GlContextHandle handle = Lasting().NextContext++;
    s.Contexts[handle] = context;
    return handle;
}

bool MakeOffscreenContextCurrent(WindowHandle window, GlContextHandle context) {
    OffscreenState& s = Offscreen();
    if (!IsWindow(window) || !MakeEglCurrent(context))
        return false;
    // The entry points belong to the driver, not to one context, so looking
    // them up once is enough.
    LastingHeadlessState& kept = Lasting();
    // This has to follow MakeEglCurrent, which gives the look-up a current context.
    if (!kept.FramebufferLooked) {
        kept.FramebufferLoaded = kept.Framebuffer.Load();
        kept.FramebufferLooked = true;
    }
    if (!kept.FramebufferLoaded) {
        ReportUnavailable("no framebuffer objects");
        return false;
    }
    // A window seen for the first time gets an empty target here. Its Context is 0, which no
    // handle equals, so it takes the branch below and is then built.
    WindowTarget& target = s.Targets[window.Id];
    if (target.Context != context) {
        // The old framebuffer belongs to the other context; free it there.
        if (target.Context != 0 && MakeEglCurrent(target.Context))
            FreeTargetObjects(target);
        // Say a window drawn from context 1 is now bound with context 2. Context 1 becomes
        // current, its framebuffer is deleted, the record starts afresh for context 2, and context
        // 2 has to be made current again before BuildTarget runs.
        target = WindowTarget{};
        target.Context = context;
        MakeEglCurrent(context);
    }
    if (target.Framebuffer == 0 || !SizeMatches(window, target))
        return BuildTarget(window, target);
    // Windows may share a context, so another window's framebuffer may be the one bound now.
    Fb().BindFramebuffer(GL_FRAMEBUFFER, target.Framebuffer);
    return true;
}

bool SwapOffscreenBuffers(WindowHandle window) {
    OffscreenState& s = Offscreen();
    auto it = s.Targets.find(window.Id);
    if (it == s.Targets.end() || !IsCurrent(it->second.Context))
        return false;
    WindowTarget& target = it->second;
    WindowFrames& frames = s.Frames[window.Id];
    formats::DecodedBitmap& frame = frames.Last;
    // The frame takes the size the target was built at, which is what was drawn, even if the
    // window has changed size since.
    frame.Width = target.Width;
    frame.Height = target.Height;
    const std::size_t rowBytes = static_cast<std::size_t>(target.Width) * 4;
    frame.Rgba.resize(rowBytes * static_cast<std::size_t>(target.Height));
    // A window without area has no pixels to read, yet its swap still counts.
    if (!frame.Rgba.empty()) {
        // The program may have left another framebuffer bound, and glReadPixels reads from the
        // bound one.
        Fb().BindFramebuffer(GL_FRAMEBUFFER, target.Framebuffer);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        // RGBA rows are multiples of 4 bytes, so the packing adds no padding and they fit
        // rowBytes: a width of 3 gives 12. For a height of 5, the loop below swaps rows 0 and 4,
        // then 1 and 3, and leaves row 2.
        glReadPixels(0, 0, target.Width, target.Height, GL_RGBA, GL_UNSIGNED_BYTE,
                     frame.Rgba.data());
        // OpenGL's rows run bottom-up; the frame's run top-down.
        for (int top = 0, bottom = target.Height - 1; top < bottom; ++top, --bottom)
            std::swap_ranges(frame.Rgba.begin() + top * rowBytes,
                             frame.Rgba.begin() + (top + 1) * rowBytes,
                             frame.Rgba.begin() + bottom * rowBytes);
    }
    ++frames.Swaps;
    // A resize that arrived while another context was current catches up here,
    // so the next frame is drawn at the new size.
    if (!SizeMatches(window, target))
        BuildTarget(window, target);
    return true;
}

// Rebuilds at once only while the window's context is current. Otherwise the target keeps its old
// size until the next swap or the next time it is made current.
void OffscreenWindowResized(WindowHandle window) {
    OffscreenState& s = Offscreen();
    auto it = s.Targets.find(window.Id);
    if (it == s.Targets.end() || !IsCurrent(it->second.Context) || SizeMatches(window, it->second))
        return;
    BuildTarget(window, it->second);
}

void OffscreenWindowDestroyed(WindowHandle window) {
    OffscreenState& s = Offscreen();
    auto it = s.Targets.find(window.Id);
    if (it != s.Targets.end()) {
        // If another context is current, the objects are left to go with their own context when
        // that is destroyed.
        if (IsCurrent(it->second.Context))
            FreeTargetObjects(it->second);
        s.Targets.erase(it);
    }
    // The frames stay readable after the window is gone: a test checks what
    // the program showed last.
}

// Leaves the maps and Display filled with dead handles, so the caller must replace the
// OffscreenState straight after, as ResetHeadlessState does.
void ReleaseOffscreenGl() {
    OffscreenState& s = Offscreen();
    if (s.Display == EGL_NO_DISPLAY)
        return;
    for (auto& [id, target] : s.Targets)
        if (MakeEglCurrent(target.Context))
            FreeTargetObjects(target);
    // EGL puts off destroying a context while it is current, so it is let go first.
    eglMakeCurrent(s.Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    for (auto& [handle, context] : s.Contexts)
        eglDestroyContext(s.Display, context);
    eglTerminate(s.Display);
}

// Returns a copy, which later swaps do not change; a window that never swapped gives an empty
// bitmap.
formats::DecodedBitmap OffscreenLastFrame(WindowHandle window) {
    auto& frames = Offscreen().Frames;
    auto it = frames.find(window.Id);
    return it == frames.end() ? formats::DecodedBitmap{} : it->second.Last;
}

int OffscreenSwapCount(WindowHandle window) {
    auto& frames = Offscreen().Frames;
    auto it = frames.find(window.Id);
    return it == frames.end() ? 0 : it->second.Swaps;
}

} // namespace platform::headless::detail
