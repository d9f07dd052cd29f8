// The clipboard's picture bytes made into a picture, apart from the X11
// transfer that brings them, so the size check and the decoding can be
// exercised without a display.
#pragma once

#include "platform/Bitmap.h"

#include <cstdint>
#include <span>

namespace platform::desktop {

// A PNG or BMP picture (through stb_image) or a JPEG (through libjpeg-turbo). Its size is read from its header first: larger
// than MaxBitmapSide on a side, or refused by fits, it is TooLarge and never
// decoded. Anything undecodable is CouldNotLoad.
ClipboardPicture DecodeClipboardPicture(std::span<const std::uint8_t> bytes,
                                        const BitmapSizeCheck& fits);

} // namespace platform::desktop
