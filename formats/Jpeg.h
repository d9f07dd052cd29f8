// JPEG pictures, decoded through libjpeg-turbo.
#pragma once

#include "formats/Picture.h"

#include <cstdint>
#include <span>

namespace formats {

// A JPEG file as RGBA. Its size is read from its header first: larger than
// MaxBitmapSide on a side, or refused by fits, it is TooLarge and never
// decoded. Anything undecodable, a progressive picture with endless scans
// included, is CouldNotLoad. out holds no pixels unless the answer is None.
BitmapError DecodeJpegBytes(std::span<const std::uint8_t> bytes, DecodedBitmap& out,
                            const BitmapSizeCheck& fits = {});

} // namespace formats
