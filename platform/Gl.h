// OpenGL context of a window: pixel format, context, buffer swap.
#pragma once

#include "platform/DeviceTypes.h"
#include "platform/Types.h"

namespace platform {

// The window's device context stands for the window itself here.
// Returns the closest format's number, 0 when none matches.
int ChoosePixelFormat(WindowHandle window, const PixelFormatRequest& request);
bool SetPixelFormat(WindowHandle window, int format, const PixelFormatRequest& request);
GlContextHandle CreateGlContext(WindowHandle window);
bool MakeGlContextCurrent(WindowHandle window, GlContextHandle context);
bool SwapWindowBuffers(WindowHandle window);

} // namespace platform
