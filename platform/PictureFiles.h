// Picture files read whole (Files.h) and decoded.
#pragma once

#include "formats/Picture.h"

#include <string>

namespace platform {

// A Windows bitmap file or a PNG file as RGBA; fits is asked with its size
// before its pixels are decoded. CouldNotLoad for a file that is missing,
// unreadable, no regular file, larger than any such picture can be, or no
// whole picture of its kind.
formats::BitmapError LoadBitmapFile(const std::string& path, formats::DecodedBitmap& out,
                                    const formats::BitmapSizeCheck& fits = {});
formats::BitmapError LoadPngFile(const std::string& path, formats::DecodedBitmap& out,
                                 const formats::BitmapSizeCheck& fits = {});

} // namespace platform
