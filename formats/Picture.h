// Decoded pictures, as every picture decoder here hands them over, and what
// a decoder answers.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace formats {

// RGBA, 8 bits a channel, rows top-down, no padding.
struct DecodedBitmap {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Rgba;
};

enum class BitmapError {
    None,
    // Missing, unreadable, truncated or malformed.
    CouldNotLoad,
    // Larger than MaxBitmapSide on a side.
    TooLarge,
};

inline constexpr int MaxBitmapSide = 16384;

// Asked with a picture's size once its header is read, before any memory is
// taken for its pixels; false refuses the picture as TooLarge. Lets the caller
// bound what one picture may cost. None accepts every size up to
// MaxBitmapSide.
using BitmapSizeCheck = std::function<bool(int width, int height)>;

} // namespace formats
