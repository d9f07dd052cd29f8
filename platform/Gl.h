// OpenGL context of a window: pixel format, context, buffer swap.
#pragma once

#include "platform/Types.h"

namespace platform {

inline constexpr std::uint32_t PFD_DOUBLEBUFFER = 0x00000001;
inline constexpr std::uint32_t PFD_DRAW_TO_WINDOW = 0x00000004;
inline constexpr std::uint32_t PFD_SUPPORT_OPENGL = 0x00000020;
inline constexpr std::uint8_t PFD_TYPE_RGBA = 0;
inline constexpr std::uint8_t PFD_MAIN_PLANE = 0;

struct PixelFormatRequest {
    std::uint16_t Size = 40;
    std::uint16_t Version = 1;
    std::uint32_t Flags = 0;
    std::uint8_t PixelType = PFD_TYPE_RGBA;
    std::uint8_t ColorBits = 0;
    std::uint8_t DepthBits = 0;
    std::uint8_t StencilBits = 0;
    std::uint8_t LayerType = PFD_MAIN_PLANE;
};

using GlContextHandle = std::uint32_t;

// The window's device context stands for the window itself here.
// Returns the closest format's number, 0 when none matches.
int ChoosePixelFormat(WindowHandle window, const PixelFormatRequest& request);
bool SetPixelFormat(WindowHandle window, int format, const PixelFormatRequest& request);
GlContextHandle CreateGlContext(WindowHandle window);
bool MakeGlContextCurrent(WindowHandle window, GlContextHandle context);
bool SwapWindowBuffers(WindowHandle window);

} // namespace platform
