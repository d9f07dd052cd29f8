// Builds Windows bitmap files byte by byte for the decoder's tests: any header
// size, bit depth, compression, palette and pixel stream, laid out as given
// (or deliberately not).
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace bmptest {

using Rgb = std::array<std::uint8_t, 3>;

struct BmpLayout {
    std::uint32_t HeaderSize = 40;
    std::int32_t Width = 0;
    // Negative for top-down rows.
    std::int32_t Height = 0;
    std::uint16_t Planes = 1;
    std::uint16_t BitsPerPixel = 24;
    std::uint32_t Compression = 0;
    std::uint32_t ImageSize = 0;
    std::uint32_t ColorsUsed = 0;
    // Red, green, blue (and alpha) masks: inside headers of 52 bytes or more,
    // else right behind a 40-byte header.
    std::vector<std::uint32_t> Masks;
    std::vector<Rgb> Palette;
    // Bytes between the palette and the pixels.
    std::size_t Gap = 0;
    std::vector<std::uint8_t> Pixels;
    // Replaces the pixel offset the layout gives.
    std::optional<std::uint32_t> Offset;
};

inline void Put16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
    out[at] = static_cast<std::uint8_t>(value);
    out[at + 1] = static_cast<std::uint8_t>(value >> 8);
}
inline void Put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

inline std::vector<std::uint8_t> BuildBmp(const BmpLayout& layout) {
    const bool core = layout.HeaderSize == 12;
    // Room for every field of a 40-byte header, cut back to the size given.
    std::vector<std::uint8_t> out(14 + std::max<std::size_t>(layout.HeaderSize, 40), 0);
    out[0] = 'B';
    out[1] = 'M';
    Put32(out, 14, layout.HeaderSize);
    if (core) {
        Put16(out, 18, static_cast<std::uint32_t>(layout.Width));
        Put16(out, 20, static_cast<std::uint32_t>(layout.Height));
        Put16(out, 22, layout.Planes);
        Put16(out, 24, layout.BitsPerPixel);
    } else {
        Put32(out, 18, static_cast<std::uint32_t>(layout.Width));
        Put32(out, 22, static_cast<std::uint32_t>(layout.Height));
        Put16(out, 26, layout.Planes);
        Put16(out, 28, layout.BitsPerPixel);
        Put32(out, 30, layout.Compression);
        Put32(out, 34, layout.ImageSize);
        Put32(out, 46, layout.ColorsUsed);
    }
    out.resize(14 + layout.HeaderSize);
    if (layout.HeaderSize >= 52) {
        for (std::size_t i = 0; i < layout.Masks.size() && 54 + 4 * i + 4 <= out.size(); ++i)
            Put32(out, 54 + 4 * i, layout.Masks[i]);
    } else if (!core) {
        for (std::uint32_t mask : layout.Masks) {
            out.resize(out.size() + 4);
            Put32(out, out.size() - 4, mask);
        }
    }
    for (const Rgb& entry : layout.Palette) {
        out.push_back(entry[2]);
        out.push_back(entry[1]);
        out.push_back(entry[0]);
        if (!core)
            out.push_back(0);
    }
    out.resize(out.size() + layout.Gap, 0xEE);
    Put32(out, 10, layout.Offset.value_or(static_cast<std::uint32_t>(out.size())));
    out.insert(out.end(), layout.Pixels.begin(), layout.Pixels.end());
    Put32(out, 2, static_cast<std::uint32_t>(out.size()));
    return out;
}

// Rows of `bitsPerPixel` values, each row padded to 4 bytes, bottom row first
// unless topDown; values below 8 bits are packed from the high bits down,
// wider ones little-endian.
inline std::vector<std::uint8_t>
PackRows(int width, int height, int bitsPerPixel, bool topDown,
         const std::function<std::uint32_t(int x, int y)>& valueAt) {
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * bitsPerPixel + 31) / 32 * 4;
    std::vector<std::uint8_t> out(rowBytes * static_cast<std::size_t>(height), 0);
    for (int stored = 0; stored < height; ++stored) {
        const int y = topDown ? stored : height - 1 - stored;
        std::uint8_t* row = out.data() + rowBytes * static_cast<std::size_t>(stored);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t value = valueAt(x, y);
            if (bitsPerPixel < 8) {
                const int bit = x * bitsPerPixel;
                const int shift = 8 - bitsPerPixel - bit % 8;
                row[bit / 8] = static_cast<std::uint8_t>(row[bit / 8] | (value << shift));
            } else {
                for (int b = 0; b < bitsPerPixel / 8; ++b)
                    row[x * bitsPerPixel / 8 + b] = static_cast<std::uint8_t>(value >> (8 * b));
            }
        }
    }
    return out;
}

} // namespace bmptest
