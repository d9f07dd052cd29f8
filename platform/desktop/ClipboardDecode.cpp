#include "platform/desktop/ClipboardDecode.h"

#include <stb_image.h>
#include <turbojpeg.h>

#include <climits>
#include <cstddef>
#include <utility>
#include <vector>

namespace platform::desktop {
namespace {

bool IsJpeg(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

// JPEG through libjpeg-turbo: stb_image's JPEG reader takes a Huffman
// table's code count as given and writes past its 256 places for a table
// that claims more.
ClipboardPicture DecodeJpeg(std::span<const std::uint8_t> bytes, const BitmapSizeCheck& fits) {
    tjhandle decoder = tjInitDecompress();
    if (!decoder)
        return ClipboardPicture{};
    ClipboardPicture picture{};
    int width = 0;
    int height = 0;
    int subsampling = 0;
    int colourspace = 0;
    const auto size = static_cast<unsigned long>(bytes.size());
    if (tjDecompressHeader3(decoder, bytes.data(), size, &width, &height, &subsampling,
                            &colourspace) == 0 &&
        width > 0 && height > 0) {
        // Told from the header alone: such a picture is never decoded.
        if (width > MaxBitmapSide || height > MaxBitmapSide || (fits && !fits(width, height))) {
            picture.Error = BitmapError::TooLarge;
        } else {
            std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
            // Progressive pictures with endless scans are refused too.
            if (tjDecompress2(decoder, bytes.data(), size, rgba.data(), width, 0, height, TJPF_RGBA,
                              TJFLAG_LIMITSCANS) == 0) {
                picture.Error = BitmapError::None;
                picture.Bitmap.Width = width;
                picture.Bitmap.Height = height;
                picture.Bitmap.Rgba = std::move(rgba);
            }
        }
    }
    tjDestroy(decoder);
    return picture;
}

} // namespace

ClipboardPicture DecodeClipboardPicture(std::span<const std::uint8_t> bytes,
                                        const BitmapSizeCheck& fits) {
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX))
        return ClipboardPicture{};
    if (IsJpeg(bytes))
        return DecodeJpeg(bytes, fits);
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

} // namespace platform::desktop
