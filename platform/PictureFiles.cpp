#include "platform/PictureFiles.h"

#include "formats/Bitmap.h"
#include "formats/Png.h"
#include "platform/Files.h"

#include <cstdint>
#include <vector>

namespace platform {

formats::BitmapError LoadBitmapFile(const std::string& path, formats::DecodedBitmap& out,
                                    const formats::BitmapSizeCheck& fits) {
    out = formats::DecodedBitmap{};
    std::vector<std::uint8_t> bytes;
    std::string problem;
    if (!ReadFileBytes(path, formats::MaxBitmapFileBytes, bytes, problem))
        return formats::BitmapError::CouldNotLoad;
    return formats::DecodeBitmapBytes(bytes, out, fits);
}

formats::BitmapError LoadPngFile(const std::string& path, formats::DecodedBitmap& out,
                                 const formats::BitmapSizeCheck& fits) {
    out = formats::DecodedBitmap{};
    std::vector<std::uint8_t> bytes;
    std::string problem;
    if (!ReadFileBytes(path, formats::MaxPngFileBytes, bytes, problem))
        return formats::BitmapError::CouldNotLoad;
    return formats::DecodePngBytes(bytes, out, fits);
}

} // namespace platform
