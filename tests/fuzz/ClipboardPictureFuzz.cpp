// Any bytes at all as the clipboard's picture, through the size check the
// texture library asks for and the decoding: a refusal leaves no pixels, and
// a picture accepted is whole and within what one picture may cost.
#include "formats/ClipboardPicture.h"
#include "textures/TextureLoading.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const formats::ClipboardPicture picture = formats::DecodeClipboardPicture(
        std::span<const std::uint8_t>(data, size), PictureFitsTexture);
    const formats::DecodedBitmap& bitmap = picture.Bitmap;
    if (picture.Error != formats::BitmapError::None) {
        if (!bitmap.Rgba.empty() || bitmap.Width != 0 || bitmap.Height != 0)
            std::abort();
        return 0;
    }
    const bool sane = bitmap.Width > 0 && bitmap.Height > 0 &&
                      PictureFitsTexture(bitmap.Width, bitmap.Height) &&
                      bitmap.Rgba.size() == 4u * static_cast<std::size_t>(bitmap.Width) *
                                                static_cast<std::size_t>(bitmap.Height);
    if (!sane)
        std::abort();
    return 0;
}
