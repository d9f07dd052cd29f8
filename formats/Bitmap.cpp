// Windows bitmap files. The headers are read and checked here; uncompressed
// pixels are decoded by stb_image from a canonical copy of the file, RLE8 and
// RLE4 by our own decoder (BitmapRle.cpp).
#include "formats/Bitmap.h"

#include "formats/BitmapFormat.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <memory>

namespace formats {
namespace bitmap {
namespace {

constexpr std::size_t FileHeaderSize = 14;
constexpr std::size_t CoreHeaderSize = 12;
constexpr std::size_t InfoHeaderSize = 40;

std::uint16_t ReadU16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}
std::uint32_t ReadU32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) |
           (static_cast<std::uint32_t>(bytes[at + 1]) << 8) |
           (static_cast<std::uint32_t>(bytes[at + 2]) << 16) |
           (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}
void WriteU16(std::uint8_t* at, std::uint32_t value) {
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}
void WriteU32(std::uint8_t* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

bool IsKnownInfoHeaderSize(std::uint32_t size) {
    return size == 40 || size == 52 || size == 56 || size == 64 || size == 108 || size == 124;
}

bool BitDepthFits(std::uint32_t compression, int bitsPerPixel) {
    switch (compression) {
    case BI_RGB:
        return bitsPerPixel == 1 || bitsPerPixel == 4 || bitsPerPixel == 8 || bitsPerPixel == 16 ||
               bitsPerPixel == 24 || bitsPerPixel == 32;
    case BI_RLE8:
        return bitsPerPixel == 8;
    case BI_RLE4:
        return bitsPerPixel == 4;
    case BI_BITFIELDS:
        return bitsPerPixel == 16 || bitsPerPixel == 32;
    default:
        return false;
    }
}

// The canonical file stb_image reads: a 40-byte info header, the masks for
// bit fields, a full 256-entry palette for indexed pictures, then the rows
// right behind, so none of its offset and palette-size rules can misread a
// file that is valid but laid out differently.
std::vector<std::uint8_t> CanonicalFile(const BitmapLayout& layout) {
    const bool indexed = layout.BitsPerPixel <= 8;
    const bool masks = layout.Compression == BI_BITFIELDS;
    const std::size_t offset =
        FileHeaderSize + InfoHeaderSize + (masks ? 12 : 0) + (indexed ? 256 * 4 : 0);
    std::vector<std::uint8_t> file(offset + layout.Pixels.size(), 0);
    std::uint8_t* p = file.data();
    p[0] = 'B';
    p[1] = 'M';
    WriteU32(p + 2, static_cast<std::uint32_t>(file.size()));
    WriteU32(p + 10, static_cast<std::uint32_t>(offset));
    WriteU32(p + 14, InfoHeaderSize);
    WriteU32(p + 18, static_cast<std::uint32_t>(layout.Width));
    WriteU32(p + 22, static_cast<std::uint32_t>(layout.TopDown ? -layout.Height : layout.Height));
    WriteU16(p + 26, 1);
    WriteU16(p + 28, static_cast<std::uint32_t>(layout.BitsPerPixel));
    WriteU32(p + 30, layout.Compression);
    std::size_t at = FileHeaderSize + InfoHeaderSize;
    if (masks) {
        for (std::uint32_t mask : layout.Masks) {
            WriteU32(p + at, mask);
            at += 4;
        }
    }
    if (indexed) {
        for (const PaletteEntry& entry : layout.Palette) {
            p[at] = entry.Blue;
            p[at + 1] = entry.Green;
            p[at + 2] = entry.Red;
            at += 4;
        }
    }
    if (!layout.Pixels.empty())
        std::memcpy(p + at, layout.Pixels.data(), layout.Pixels.size());
    return file;
}

// stb_image reads at most 8 bits a channel: a wider channel keeps its 8
// highest bits, as a picture of 8 bits a channel would hold them.
std::uint32_t TrimmedMask(std::uint32_t mask) {
    while (std::popcount(mask) > 8)
        mask &= mask - 1;
    return mask;
}

// Masks that cannot describe a picture: empty, wider than a pixel, or all
// alike.
bool MasksUsable(const std::array<std::uint32_t, 3>& masks, int bitsPerPixel) {
    const std::uint32_t limit = bitsPerPixel == 16 ? 0xFFFFu : 0xFFFFFFFFu;
    for (std::uint32_t mask : masks) {
        if (mask == 0 || (mask & ~limit) != 0)
            return false;
    }
    return !(masks[0] == masks[1] && masks[1] == masks[2]);
}

BitmapError DecodeUncompressed(const BitmapLayout& layout, DecodedBitmap& out) {
    if (layout.Compression == BI_BITFIELDS && !MasksUsable(layout.Masks, layout.BitsPerPixel))
        return BitmapError::CouldNotLoad;
    BitmapLayout canonical = layout;
    for (std::uint32_t& mask : canonical.Masks)
        mask = TrimmedMask(mask);
    const std::vector<std::uint8_t> file = CanonicalFile(canonical);
    if (file.size() > static_cast<std::size_t>(INT_MAX))
        return BitmapError::CouldNotLoad;
    int width = 0;
    int height = 0;
    int channels = 0;
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &width, &height,
                              &channels, 4),
        stbi_image_free);
    if (!pixels || width != layout.Width || height != layout.Height)
        return BitmapError::CouldNotLoad;
    out.Width = width;
    out.Height = height;
    const std::size_t bytes =
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    out.Rgba.assign(pixels.get(), pixels.get() + bytes);
    // Only the colour reaches a texture; the alpha the file may carry is
    // not kept.
    for (std::size_t i = 3; i < bytes; i += 4)
        out.Rgba[i] = 255;
    return BitmapError::None;
}

} // namespace

BitmapError ReadLayout(std::span<const std::uint8_t> bytes, BitmapLayout& layout,
                       DecodedBitmap& out) {
    if (bytes.size() < FileHeaderSize + 4 || bytes[0] != 'B' || bytes[1] != 'M')
        return BitmapError::CouldNotLoad;
    const std::uint32_t offset = ReadU32(bytes, 10);
    const std::uint32_t headerSize = ReadU32(bytes, 14);
    const bool core = headerSize == CoreHeaderSize;
    if (!core && !IsKnownInfoHeaderSize(headerSize))
        return BitmapError::CouldNotLoad;
    if (bytes.size() < FileHeaderSize + headerSize)
        return BitmapError::CouldNotLoad;

    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint16_t planes = 0;
    std::uint32_t colorsUsed = 0;
    std::uint32_t imageSize = 0;
    std::size_t paletteStart = FileHeaderSize + headerSize;
    if (core) {
        width = ReadU16(bytes, 18);
        height = ReadU16(bytes, 20);
        planes = ReadU16(bytes, 22);
        layout.BitsPerPixel = ReadU16(bytes, 24);
        layout.Compression = BI_RGB;
    } else {
        width = static_cast<std::int32_t>(ReadU32(bytes, 18));
        height = static_cast<std::int32_t>(ReadU32(bytes, 22));
        planes = ReadU16(bytes, 26);
        layout.BitsPerPixel = ReadU16(bytes, 28);
        layout.Compression = ReadU32(bytes, 30);
        imageSize = ReadU32(bytes, 34);
        colorsUsed = ReadU32(bytes, 46);
        // The OS/2 2.x header numbers its compressions differently past RLE4.
        if (headerSize == 64 && layout.Compression > BI_RLE4)
            return BitmapError::CouldNotLoad;
        if (layout.Compression == BI_BITFIELDS) {
            if (headerSize >= 52) {
                for (int i = 0; i < 3; ++i)
                    layout.Masks[static_cast<std::size_t>(i)] = ReadU32(bytes, 54 + 4 * i);
            } else {
                if (bytes.size() < paletteStart + 12)
                    return BitmapError::CouldNotLoad;
                for (int i = 0; i < 3; ++i)
                    layout.Masks[static_cast<std::size_t>(i)] =
                        ReadU32(bytes, paletteStart + 4 * i);
                paletteStart += 12;
            }
        }
    }

    if (planes != 1 || width <= 0 || height == 0 || height == INT32_MIN)
        return BitmapError::CouldNotLoad;
    layout.TopDown = height < 0;
    if (layout.TopDown)
        height = -height;
    if (!BitDepthFits(layout.Compression, layout.BitsPerPixel))
        return BitmapError::CouldNotLoad;
    const bool rle = layout.Compression == BI_RLE8 || layout.Compression == BI_RLE4;
    // RLE pictures are stored bottom-up only.
    if (rle && layout.TopDown)
        return BitmapError::CouldNotLoad;
    if (offset < paletteStart || offset > bytes.size())
        return BitmapError::CouldNotLoad;
    const std::size_t available = bytes.size() - offset;
    // Rows the sizes promise must be in the file before the sizes count as
    // the picture's: a file that lies about them is refused as unreadable.
    const std::uint64_t rowBytes =
        (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(layout.BitsPerPixel) + 31) /
        32 * 4;
    const std::uint64_t needed = rowBytes * static_cast<std::uint64_t>(height);
    if (!rle && needed > available)
        return BitmapError::CouldNotLoad;
    // A stated RLE stream size must lie within the file; 0 means "to the end".
    if (rle && imageSize > available)
        return BitmapError::CouldNotLoad;
    if (width > MaxBitmapSide || height > MaxBitmapSide) {
        out.Width = static_cast<int>(width);
        out.Height = static_cast<int>(height);
        out.Rgba.clear();
        return BitmapError::TooLarge;
    }
    // An encoded run, the densest an RLE stream can be, gives at most 255
    // pixels for 2 bytes: a stream shorter than that cannot be the picture it
    // claims, however it skips, and is refused before its memory is taken.
    const std::uint64_t streamBytes = imageSize != 0 ? imageSize : available;
    if (rle && static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) >
                   (streamBytes + 1) / 2 * 255)
        return BitmapError::CouldNotLoad;
    layout.Width = static_cast<int>(width);
    layout.Height = static_cast<int>(height);

    layout.Palette = {};
    if (layout.BitsPerPixel <= 8) {
        const std::size_t entrySize = core ? 3 : 4;
        const std::size_t maxEntries = std::size_t{1} << layout.BitsPerPixel;
        if (colorsUsed > maxEntries)
            return BitmapError::CouldNotLoad;
        std::size_t entries = colorsUsed != 0 ? colorsUsed : maxEntries;
        entries = std::min(entries, (offset - paletteStart) / entrySize);
        if (entries == 0)
            return BitmapError::CouldNotLoad;
        for (std::size_t i = 0; i < entries; ++i) {
            const std::size_t at = paletteStart + i * entrySize;
            layout.Palette[i] = PaletteEntry{bytes[at + 2], bytes[at + 1], bytes[at]};
        }
    }

    layout.Pixels = rle ? bytes.subspan(offset, imageSize != 0 ? imageSize : available)
                        : bytes.subspan(offset, static_cast<std::size_t>(needed));
    return BitmapError::None;
}

} // namespace bitmap

BitmapError DecodeBitmapBytes(std::span<const std::uint8_t> bytes, DecodedBitmap& out,
                              const BitmapSizeCheck& fits) {
    out = DecodedBitmap{};
    bitmap::BitmapLayout layout;
    const BitmapError error = bitmap::ReadLayout(bytes, layout, out);
    if (error != BitmapError::None)
        return error;
    if (fits && !fits(layout.Width, layout.Height)) {
        out.Width = layout.Width;
        out.Height = layout.Height;
        return BitmapError::TooLarge;
    }
    const bool rle = layout.Compression == bitmap::BI_RLE8 || layout.Compression == bitmap::BI_RLE4;
    const BitmapError decoded =
        rle ? bitmap::DecodeRle(layout, out) : bitmap::DecodeUncompressed(layout, out);
    if (decoded != BitmapError::None)
        out = DecodedBitmap{};
    return decoded;
}

} // namespace formats
