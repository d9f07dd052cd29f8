// RLE8 and RLE4 bitmap streams. Every read is checked against the stream and
// every write against the picture; pixels the stream skips keep colour 0.
#include "formats/BitmapFormat.h"

#include <algorithm>
#include <cstring>

namespace formats::bitmap {
namespace {

// The drawing position of a stream, bottom row first; pixels past a row's
// end are dropped.
class RleCursor {
  public:
    RleCursor(int width, int height) : Width(width), Height(height) {}

    bool Finished() const { return Y >= Height; }
    // The position the next pixel goes to, or false when it is dropped; the
    // cursor then moves right.
    bool Advance(int& x, int& y) {
        if (X >= Width)
            return false;
        x = X++;
        y = Y;
        return true;
    }
    void EndLine() {
        X = 0;
        ++Y;
    }
    void Move(int dx, int dy) {
        X = std::min(X + dx, Width);
        Y += dy;
    }

  private:
    int Width;
    int Height;
    int X = 0;
    int Y = 0;
};

// Walks the stream, handing every pixel's palette index and position to
// put(index, x, y). Answers whether the stream is whole.
template <typename Put> BitmapError WalkStream(const BitmapLayout& layout, Put&& put) {
    const bool fourBit = layout.Compression == BI_RLE4;
    const std::span<const std::uint8_t> stream = layout.Pixels;
    RleCursor cursor(layout.Width, layout.Height);
    const auto pixel = [&](std::uint8_t index) {
        int x = 0;
        int y = 0;
        if (cursor.Advance(x, y))
            put(index, x, y);
    };
    std::size_t at = 0;
    while (!cursor.Finished()) {
        if (stream.size() - at < 2)
            return BitmapError::CouldNotLoad;
        const int count = stream[at];
        const std::uint8_t value = stream[at + 1];
        at += 2;
        if (count > 0) {
            // An encoded run: one index, or for RLE4 two alternating ones.
            for (int k = 0; k < count; ++k)
                pixel(!fourBit ? value : k % 2 == 0 ? value >> 4 : value & 0x0F);
            continue;
        }
        switch (value) {
        case 0:
            cursor.EndLine();
            break;
        case 1:
            return BitmapError::None;
        case 2:
            if (stream.size() - at < 2)
                return BitmapError::CouldNotLoad;
            cursor.Move(stream[at], stream[at + 1]);
            at += 2;
            break;
        default: {
            // An absolute run of `value` indices, padded to a whole word.
            const std::size_t dataBytes = fourBit ? (value + 1u) / 2u : value;
            const std::size_t paddedBytes = dataBytes + dataBytes % 2;
            if (stream.size() - at < paddedBytes)
                return BitmapError::CouldNotLoad;
            for (std::size_t k = 0; k < value; ++k) {
                if (!fourBit) {
                    pixel(stream[at + k]);
                } else {
                    const std::uint8_t pair = stream[at + k / 2];
                    pixel(k % 2 == 0 ? pair >> 4 : pair & 0x0F);
                }
            }
            at += paddedBytes;
            break;
        }
        }
    }
    // Every row is done: a stream that stops here without its end mark is
    // complete all the same.
    return BitmapError::None;
}

} // namespace

BitmapError DecodeRle(const BitmapLayout& layout, DecodedBitmap& out) {
    // A first walk without pixels, so that a short stream claiming a huge
    // picture is refused before the picture's memory is taken.
    if (WalkStream(layout, [](std::uint8_t, int, int) {}) != BitmapError::None)
        return BitmapError::CouldNotLoad;

    const auto width = static_cast<std::size_t>(layout.Width);
    const auto height = static_cast<std::size_t>(layout.Height);
    out.Width = layout.Width;
    out.Height = layout.Height;
    out.Rgba.resize(width * height * 4);
    const auto setColour = [&](std::size_t pixelIndex, const PaletteEntry& colour) {
        std::uint8_t* p = out.Rgba.data() + 4 * pixelIndex;
        p[0] = colour.Red;
        p[1] = colour.Green;
        p[2] = colour.Blue;
        p[3] = 255;
    };
    // The background colour, spread by doubling copies.
    setColour(0, layout.Palette[0]);
    for (std::size_t filled = 4; filled < out.Rgba.size();) {
        const std::size_t chunk = std::min(filled, out.Rgba.size() - filled);
        std::memcpy(out.Rgba.data() + filled, out.Rgba.data(), chunk);
        filled += chunk;
    }
    // Rows arrive bottom first.
    return WalkStream(layout, [&](std::uint8_t index, int x, int y) {
        setColour((height - 1 - static_cast<std::size_t>(y)) * width + static_cast<std::size_t>(x),
                  layout.Palette[index]);
    });
}

} // namespace formats::bitmap
