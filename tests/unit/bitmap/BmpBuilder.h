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

struct BmpSpec {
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

inline std::vector<std::uint8_t> BuildBmp(const BmpSpec& spec) {
    const bool core = spec.HeaderSize == 12;
    // Room for every field of a 40-byte header, cut back to the size given.
    std::vector<std::uint8_t> out(14 + std::max<std::size_t>(spec.HeaderSize, 40), 0);
    out[0] = 'B';
    out[1] = 'M';
    Put32(out, 14, spec.HeaderSize);
    if (core) {
        Put16(out, 18, static_cast<std::uint32_t>(spec.Width));
        Put16(out, 20, static_cast<std::uint32_t>(spec.Height));
        Put16(out, 22, spec.Planes);
        Put16(out, 24, spec.BitsPerPixel);
    } else {
        Put32(out, 18, static_cast<std::uint32_t>(spec.Width));
        Put32(out, 22, static_cast<std::uint32_t>(spec.Height));
        Put16(out, 26, spec.Planes);
        Put16(out, 28, spec.BitsPerPixel);
        Put32(out, 30, spec.Compression);
        Put32(out, 34, spec.ImageSize);
        Put32(out, 46, spec.ColorsUsed);
    }
    out.resize(14 + spec.HeaderSize);
    if (spec.HeaderSize >= 52) {
        for (std::size_t i = 0; i < spec.Masks.size() && 54 + 4 * i + 4 <= out.size(); ++i)
            Put32(out, 54 + 4 * i, spec.Masks[i]);
    } else if (!core) {
        for (std::uint32_t mask : spec.Masks) {
            out.resize(out.size() + 4);
            Put32(out, out.size() - 4, mask);
        }
    }
    for (const Rgb& entry : spec.Palette) {
        out.push_back(entry[2]);
        out.push_back(entry[1]);
        out.push_back(entry[0]);
        if (!core)
            out.push_back(0);
    }
    out.resize(out.size() + spec.Gap, 0xEE);
    Put32(out, 10, spec.Offset.value_or(static_cast<std::uint32_t>(out.size())));
    out.insert(out.end(), spec.Pixels.begin(), spec.Pixels.end());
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
