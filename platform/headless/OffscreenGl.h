// Real OpenGL without a display: Mesa's surfaceless EGL platform, with each
// window drawing into a framebuffer object of its client size. A buffer swap
// reads the framebuffer back, so tests see the frames the program rendered.
// Everything here belongs to the UI thread.
#pragma once

#include "formats/Picture.h"
#include "platform/Gl.h"
#include "platform/Types.h"

namespace platform::headless::detail {

// Creates a compatibility-profile context for the window; 0 when OpenGL is
// unavailable (the reason goes to stderr once).
GlContextHandle CreateOffscreenContext(WindowHandle window);
// Makes the context current with the window's framebuffer bound, creating or
// resizing that framebuffer to the window's client area.
bool MakeOffscreenContextCurrent(WindowHandle window, GlContextHandle context);
// Reads the window's framebuffer into its last frame and counts the swap.
bool SwapOffscreenBuffers(WindowHandle window);
// Follows a change of the window's client size.
void OffscreenWindowResized(WindowHandle window);
// Frees the window's framebuffer; its frames stay readable until the stop.
void OffscreenWindowDestroyed(WindowHandle window);
// Frees every context and framebuffer and closes the display, for the stop,
// which then forgets their records and every window's frames.
void ReleaseOffscreenGl();

formats::DecodedBitmap OffscreenLastFrame(WindowHandle window);
int OffscreenSwapCount(WindowHandle window);

} // namespace platform::headless::detail
