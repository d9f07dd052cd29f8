// The OpenGL main window, whose painting is the frame loop.
#pragma once

#include "platform/Gl.h"
#include "platform/Types.h"

#include <cstdint>

extern platform::WindowHandle MainWindow;
// Created at WM_CREATE, made current once and never changed.
extern platform::GlContextHandle GlContext;
// The client rectangle, refreshed at every WM_SIZE: Right is the width,
// Bottom the height.
extern platform::Rect ClientRect;
// The lParam of the previous mouse message: x in the low 16 bits, y in the
// high 16 bits, both signed client coordinates.
extern std::int32_t LastMousePosition;

inline constexpr const char* MainWindowClassName = "VondrelGL";

// A key pressed in the view: T taps the tempo of every Beat modifier that
// follows taps. Answers whether it took the key.
bool MainWindowKeyPressed(platform::WindowHandle window, platform::WParam virtualKey,
                          platform::WParam keys);
platform::LResult MainWindowProc(platform::WindowHandle window, platform::Message message,
                                 platform::WParam wParam, platform::LParam lParam);
