// The bytes of a picture from the clipboard made into a picture, apart from
// the transfer that brings them, so the size check and the decoding can be
// exercised without a display.
#pragma once

#include "formats/Picture.h"

#include <cstdint>
#include <span>

namespace formats {

// Error None with the picture in Bitmap; otherwise why not, and Bitmap
// empty.
struct ClipboardPicture {
    BitmapError Error = BitmapError::CouldNotLoad;
    DecodedBitmap Bitmap{};
};

// A PNG or BMP picture (through stb_image) or a JPEG (DecodeJpegBytes). Its
// size is read from its header first: larger than MaxBitmapSide on a side, or
// refused by fits, it is TooLarge and never decoded. Anything undecodable is
// CouldNotLoad.
ClipboardPicture DecodeClipboardPicture(std::span<const std::uint8_t> bytes,
                                        const BitmapSizeCheck& fits);

} // namespace formats
