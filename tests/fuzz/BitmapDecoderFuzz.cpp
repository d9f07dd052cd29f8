// Any bytes at all given to the bitmap decoder: it must answer without
// reading past the input, and a picture it accepts must be whole.
#include "formats/Bitmap.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    formats::DecodedBitmap bitmap;
    const formats::BitmapError error =
        formats::DecodeBitmapBytes(std::span<const std::uint8_t>(data, size), bitmap);
    if (error != formats::BitmapError::None) {
        // A refusal leaves no pixels behind.
        if (!bitmap.Rgba.empty())
            std::abort();
        return 0;
    }
    const bool sane = bitmap.Width > 0 && bitmap.Height > 0 &&
                      bitmap.Width <= formats::MaxBitmapSide &&
                      bitmap.Height <= formats::MaxBitmapSide &&
                      bitmap.Rgba.size() == 4u * static_cast<std::size_t>(bitmap.Width) *
                                                static_cast<std::size_t>(bitmap.Height);
    if (!sane)
        std::abort();
    return 0;
}
