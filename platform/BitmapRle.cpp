// RLE8 and RLE4 bitmap streams. Every read is checked against the stream and
// every write against the picture; pixels the stream skips keep colour 0.
#include "platform/BitmapFormat.h"

#include <algorithm>

namespace platform::bitmap {
namespace {

class RleCanvas {
  public:
    RleCanvas(const BitmapLayout& layout, DecodedBitmap& out)
        : Layout(layout), Out(out), Width(layout.Width), Height(layout.Height) {
        Out.Width = Width;
        Out.Height = Height;
        Out.Rgba.resize(static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height) * 4);
        const PaletteEntry& background = Layout.Palette[0];
        for (std::size_t i = 0; i < Out.Rgba.size(); i += 4)
            SetColour(i, background);
    }

    bool Finished() const { return Y >= Height; }

    // One pixel at the cursor, which then moves right; pixels past the row's
    // end are dropped.
    void Put(std::uint8_t index) {
        if (X < Width) {
            // Rows arrive bottom first.
            const std::size_t row = static_cast<std::size_t>(Height - 1 - Y);
            SetColour(4 * (row * static_cast<std::size_t>(Width) + static_cast<std::size_t>(X)),
                      Layout.Palette[index]);
            ++X;
        }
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
    void SetColour(std::size_t at, const PaletteEntry& colour) {
        Out.Rgba[at] = colour.Red;
        Out.Rgba[at + 1] = colour.Green;
        Out.Rgba[at + 2] = colour.Blue;
        Out.Rgba[at + 3] = 255;
    }

    const BitmapLayout& Layout;
    DecodedBitmap& Out;
    int Width;
    int Height;
    int X = 0;
    int Y = 0;
};

} // namespace

BitmapError DecodeRle(const BitmapLayout& layout, DecodedBitmap& out) {
    const bool fourBit = layout.Compression == BI_RLE4;
    const std::span<const std::uint8_t> stream = layout.Pixels;
    RleCanvas canvas(layout, out);
    std::size_t at = 0;
    while (!canvas.Finished()) {
        if (stream.size() - at < 2)
            return BitmapError::CouldNotLoad;
        const int count = stream[at];
        const std::uint8_t value = stream[at + 1];
        at += 2;
        if (count > 0) {
            // An encoded run: one index, or for RLE4 two alternating ones.
            for (int k = 0; k < count; ++k) {
                if (!fourBit)
                    canvas.Put(value);
                else
                    canvas.Put(k % 2 == 0 ? value >> 4 : value & 0x0F);
            }
            continue;
        }
        switch (value) {
        case 0:
            canvas.EndLine();
            break;
        case 1:
            return BitmapError::None;
        case 2: {
            if (stream.size() - at < 2)
                return BitmapError::CouldNotLoad;
            canvas.Move(stream[at], stream[at + 1]);
            at += 2;
            break;
        }
        default: {
            // An absolute run of `value` indices, padded to a whole word.
            const std::size_t dataBytes = fourBit ? (value + 1u) / 2u : value;
            const std::size_t paddedBytes = dataBytes + dataBytes % 2;
            if (stream.size() - at < paddedBytes)
                return BitmapError::CouldNotLoad;
            for (int k = 0; k < value; ++k) {
                if (!fourBit) {
                    canvas.Put(stream[at + static_cast<std::size_t>(k)]);
                } else {
                    const std::uint8_t pair = stream[at + static_cast<std::size_t>(k / 2)];
                    canvas.Put(k % 2 == 0 ? pair >> 4 : pair & 0x0F);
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

} // namespace platform::bitmap
