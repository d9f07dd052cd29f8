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

// The picture on the system clipboard, or none: no owner, no picture, a
// refusal, a time-out (about a second) or an undecodable picture.
std::optional<DecodedBitmap> ReadClipboardBitmap();

} // namespace platform
