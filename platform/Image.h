// Pictures held by the window system: the bitmap of a bitmap button, window
// icons. Pixels are RGBA, 8 bits a channel, rows top-down.
#pragma once

#include "platform/Types.h"

#include <cstdint>
#include <vector>

namespace platform {

struct ImageView {
    int Width = 0;
    int Height = 0;
    const std::uint8_t* Rgba = nullptr;
};

ImageHandle CreateImage(int width, int height, std::vector<std::uint8_t> rgba);
bool DestroyImage(ImageHandle image);
// Width 0 when the handle names no image.
ImageView GetImage(ImageHandle image);

} // namespace platform
