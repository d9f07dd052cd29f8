// Decoded pictures from bitmap files and the clipboard.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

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

// Windows bitmap files: every uncompressed variant and RLE8 / RLE4. An RLE
// stream too short to describe the picture its header claims (more than 255
// pixels for every 2 bytes) cannot be one and is refused as CouldNotLoad
// before its pixels are expanded.
BitmapError DecodeBitmapBytes(std::span<const std::uint8_t> bytes, DecodedBitmap& out,
                              const BitmapSizeCheck& fits = {});
BitmapError LoadBitmapFile(const std::string& path, DecodedBitmap& out,
                           const BitmapSizeCheck& fits = {});

// What reading the clipboard gave: Error None with the picture in Bitmap;
// TooLarge for a picture larger than MaxBitmapSide on a side, found from its
// size before anything is decoded; CouldNotLoad for no owner, no picture, a
// refusal, a time-out (about a second) or an undecodable picture.
struct ClipboardPicture {
    BitmapError Error = BitmapError::CouldNotLoad;
    DecodedBitmap Bitmap{};
};
// fits is asked with the picture's size before it is decoded.
ClipboardPicture ReadClipboardBitmap(const BitmapSizeCheck& fits = {});

} // namespace platform
