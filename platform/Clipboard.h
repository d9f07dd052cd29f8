// The picture the clipboard holds.
#pragma once

#include "formats/ClipboardPicture.h"

#include <string>
#include <string_view>

namespace platform {

// Error None with the picture in Bitmap; TooLarge for a picture larger than
// MaxBitmapSide on a side, or one fits refuses, found from its size before
// anything is decoded; CouldNotLoad for no owner, no picture, a refusal, a
// time-out (about a second) or an undecodable picture.
formats::ClipboardPicture ReadClipboardBitmap(const formats::BitmapSizeCheck& fits = {});

// The text the clipboard holds (UTF-8), shared with other programs; empty when
// it holds none. Writing puts the text there in place of whatever it held.
std::string ReadClipboardText();
void WriteClipboardText(std::string_view text);

} // namespace platform
