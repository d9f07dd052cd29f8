// The picture the clipboard holds.
#pragma once

#include "formats/ClipboardPicture.h"

namespace platform {

// Error None with the picture in Bitmap; TooLarge for a picture larger than
// MaxBitmapSide on a side, or one fits refuses, found from its size before
// anything is decoded; CouldNotLoad for no owner, no picture, a refusal, a
// time-out (about a second) or an undecodable picture.
formats::ClipboardPicture ReadClipboardBitmap(const formats::BitmapSizeCheck& fits = {});

} // namespace platform
