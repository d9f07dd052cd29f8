// Through libjpeg-turbo rather than stb_image: stb_image's JPEG reader takes
// a Huffman table's code count as given and writes past its 256 places for a
// table that claims more.
#include "formats/Jpeg.h"

#include <turbojpeg.h>

#include <cstddef>
#include <utility>
#include <vector>

namespace formats {

BitmapError DecodeJpegBytes(std::span<const std::uint8_t> bytes, DecodedBitmap& out,
                            const BitmapSizeCheck& fits) {
    out = DecodedBitmap{};
    tjhandle decoder = tjInitDecompress();
    if (!decoder)
        return BitmapError::CouldNotLoad;
    BitmapError error = BitmapError::CouldNotLoad;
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
            error = BitmapError::TooLarge;
        } else {
            std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
            // Progressive pictures with endless scans are refused too.
            if (tjDecompress2(decoder, bytes.data(), size, rgba.data(), width, 0, height, TJPF_RGBA,
                              TJFLAG_LIMITSCANS) == 0) {
                error = BitmapError::None;
                out.Width = width;
                out.Height = height;
                out.Rgba = std::move(rgba);
            }
        }
    }
    tjDestroy(decoder);
    return error;
}

} // namespace formats
