// Windows bitmap files, decoded from their bytes.
#pragma once

#include "formats/Picture.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace formats {

// The largest bitmap file worth reading: a picture of the largest side at 32
// bits, with every header and a full palette.
inline constexpr std::size_t MaxBitmapFileBytes =
    static_cast<std::size_t>(MaxBitmapSide) * MaxBitmapSide * 4 + 4096;

// Every uncompressed variant and RLE8 / RLE4. An RLE stream too short to
// describe the picture its header claims (more than 255 pixels for every 2
// bytes) cannot be one and is refused as CouldNotLoad before its pixels are
// expanded.
BitmapError DecodeBitmapBytes(std::span<const std::uint8_t> bytes, DecodedBitmap& out,
                              const BitmapSizeCheck& fits = {});

} // namespace formats
