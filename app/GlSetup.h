// Preparing the main window for OpenGL: its pixel format and the one-time
// OpenGL state the whole scene relies on.
#pragma once

#include "platform/Types.h"

// Chooses and sets the double-buffered RGBA format on the window. Returns only
// on success: on failure it tells the user and ends the process with code 1.
void SetupPixelFormat(platform::WindowHandle deviceContext);
// Projection, depth test, blending, material, light and hints; the context
// must be current.
void InitGlState();
