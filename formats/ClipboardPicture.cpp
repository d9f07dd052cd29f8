/*
 * Turns clipboard bytes into an RGBA bitmap or an error. JPEG data goes to DecodeJpegBytes, which
 * runs its own size check; other data goes through stb_image in two passes, the header first for
 * the size and then the pixels.
 */
#include "formats/ClipboardPicture.h"

#include "formats/Jpeg.h"

#include <stb/stb_image.h>

#include <climits>
#include <cstddef>

namespace formats {
namespace {

// Goes by the leading bytes FF D8 FF; shorter input is no JPEG and is left to stb_image.
bool IsJpeg(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

} // namespace

ClipboardPicture DecodeClipboardPicture(std::span<const std::uint8_t> bytes,
                                        const BitmapSizeCheck& fits) {
    // stb_image takes the length as an int, so a larger span is refused before the cast below. A
    // default ClipboardPicture already says CouldNotLoad.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX))
        return ClipboardPicture{};
    if (IsJpeg(bytes)) {
        ClipboardPicture picture{};
        picture.Error = DecodeJpegBytes(bytes, picture.Bitmap, fits);
        return picture;
    }
    const int length = static_cast<int>(bytes.size());
    int width = 0;
    int height = 0;
    int channels = 0;
    if (!stbi_info_from_memory(bytes.data(), length, &width, &height, &channels))
        return ClipboardPicture{};
    if (width <= 0 || height <= 0)
        return ClipboardPicture{};
    // Told from the header alone: such a picture is never decoded.
    if (width > MaxBitmapSide || height > MaxBitmapSide || (fits && !fits(width, height)))
        return ClipboardPicture{.Error = BitmapError::TooLarge};
    int decodedWidth = 0;
    int decodedHeight = 0;
    // The final 4 asks for four channels whatever the file holds, which the copy of width * height
    // * 4 bytes below relies on.
    unsigned char* pixels =
        stbi_load_from_memory(bytes.data(), length, &decodedWidth, &decodedHeight, &channels, 4);
    if (!pixels)
        return ClipboardPicture{};
    // The size checked is the size decoded.
    if (decodedWidth != width || decodedHeight != height) {
        stbi_image_free(pixels);
        return ClipboardPicture{};
    }
    ClipboardPicture picture{.Error = BitmapError::None};
    picture.Bitmap.Width = width;
    picture.Bitmap.Height = height;
    picture.Bitmap.Rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(pixels);
    return picture;
}

} // namespace formats
