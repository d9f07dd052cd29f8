// Decoded pictures from bitmap files and the clipboard.
#pragma once

#include <cstddef>
#include <cstdint>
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

// Windows bitmap files: every uncompressed variant and RLE8 / RLE4.
BitmapError DecodeBitmapBytes(std::span<const std::uint8_t> bytes, DecodedBitmap& out);
BitmapError LoadBitmapFile(const std::string& path, DecodedBitmap& out);

// What reading the clipboard gave: Error None with the picture in Bitmap;
// TooLarge for a picture larger than MaxBitmapSide on a side, found from its
// size before anything is decoded; CouldNotLoad for no owner, no picture, a
// refusal, a time-out (about a second) or an undecodable picture.
struct ClipboardPicture {
    BitmapError Error = BitmapError::CouldNotLoad;
    DecodedBitmap Bitmap;
};
ClipboardPicture ReadClipboardBitmap();

} // namespace platform
