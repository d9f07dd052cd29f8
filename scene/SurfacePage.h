// The Surface page (dialog 104): position, angles, transparency, detail level
// and the two textures of a surface.
#pragma once

#include "platform/Types.h"

class Surface;

// The surface's page procedure, reached through its PageProc.
platform::LResult SurfacePageProc(Surface& surface, platform::WindowHandle page,
                                  platform::Message message, platform::WParam wParam,
                                  platform::LParam lParam);

// Shows the surface's requested detail level in its page's field and
// trackbar, when its page is open.
void ShowSurfaceDetailLevel(const Surface& surface);
