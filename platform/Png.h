// PNG pictures: written for saved scenes' own pictures and rendered frames,
// read back as a scene's pictures.
#pragma once

#include "platform/Bitmap.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform {

// A PNG file of 8-bit RGB rows, top row first, each `stride` bytes apart.
// The same pixels always give the same bytes. Empty when it cannot be made.
std::vector<std::uint8_t> EncodePng(int width, int height, const std::uint8_t* rgb,
                                    std::size_t stride);

// A PNG file as RGBA; fits is asked with its size before its pixels are
// decoded. CouldNotLoad for anything that is not a whole PNG picture.
BitmapError DecodePngBytes(std::span<const std::uint8_t> bytes, DecodedBitmap& out,
                           const BitmapSizeCheck& fits = {});
BitmapError LoadPngFile(const std::string& path, DecodedBitmap& out,
                        const BitmapSizeCheck& fits = {});

} // namespace platform
