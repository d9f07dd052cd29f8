// The layout of a Windows bitmap file, read and checked before any pixel is
// decoded. Internal to the bitmap decoder.
#pragma once

#include "formats/Picture.h"

#include <array>
#include <cstdint>
#include <span>

namespace formats::bitmap {

inline constexpr std::uint32_t BI_RGB = 0;
inline constexpr std::uint32_t BI_RLE8 = 1;
inline constexpr std::uint32_t BI_RLE4 = 2;
inline constexpr std::uint32_t BI_BITFIELDS = 3;

struct PaletteEntry {
    std::uint8_t Red = 0;
    std::uint8_t Green = 0;
    std::uint8_t Blue = 0;
};

// Everything the decoders need, every offset and count checked against the
// file's length.
struct BitmapLayout {
    int Width = 0;
    // Positive; TopDown tells the row order.
    int Height = 0;
    bool TopDown = false;
    int BitsPerPixel = 0;
    std::uint32_t Compression = BI_RGB;
    // Red, green, blue masks for BI_BITFIELDS.
    std::array<std::uint32_t, 3> Masks{};
    // Always 256 entries; those the file does not give are black.
    std::array<PaletteEntry, 256> Palette{};
    // The pixel data: for uncompressed files exactly the rows the sizes need,
    // for RLE files the whole stream.
    std::span<const std::uint8_t> Pixels;
};

// Reads and checks the headers. TooLarge sets out's Width and Height to the
// picture's sizes.
BitmapError ReadLayout(std::span<const std::uint8_t> bytes, BitmapLayout& layout,
                       DecodedBitmap& out);

// Expands an RLE8 or RLE4 stream, bounds-checked against both the stream and
// the picture.
BitmapError DecodeRle(const BitmapLayout& layout, DecodedBitmap& out);

} // namespace formats::bitmap
