// The hierarchy window: the modeless editor of the scene.
#pragma once

#include "platform/Types.h"

// The hierarchy window; empty while the user has it closed.
extern platform::WindowHandle HierarchyWindowHandle;

// Creates the window from its template, shown at once at the top-left corner
// of the screen. The caller stores the handle.
platform::WindowHandle CreateHierarchyWindow();

platform::LResult HierarchyWindowProc(platform::WindowHandle window, platform::Message message,
                                      platform::WParam wParam, platform::LParam lParam);
