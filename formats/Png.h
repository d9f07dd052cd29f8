// PNG pictures: made for saved scenes' own pictures and rendered frames, read
// back as a scene's pictures.
#pragma once

#include "formats/Picture.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace formats {

// The largest PNG file worth reading: the largest picture stored without
// compression, with room for its chunks.
inline constexpr std::size_t MaxPngFileBytes =
    static_cast<std::size_t>(MaxBitmapSide) * (MaxBitmapSide * 4 + 1) + (1u << 20);

// A PNG file of 8-bit RGB rows, top row first, each `stride` bytes apart.
// The same pixels always give the same bytes. Empty when it cannot be made.
std::vector<std::uint8_t> EncodePng(int width, int height, const std::uint8_t* rgb,
                                    std::size_t stride);

// A PNG file as RGBA; fits is asked with its size before its pixels are
// decoded. CouldNotLoad for anything that is not a whole PNG picture.
BitmapError DecodePngBytes(std::span<const std::uint8_t> bytes, DecodedBitmap& out,
                           const BitmapSizeCheck& fits = {});

} // namespace formats
