// PNG pictures and picture files under the names the editor's scene-file code
// was written with: the encoder and the decoded picture of formats/, the file
// readers of PictureFiles.h. New code includes those and says formats:: for
// the former.
#pragma once

#include "formats/Picture.h"
#include "formats/Png.h"
#include "platform/PictureFiles.h"

namespace platform {

using formats::BitmapError;
using formats::DecodedBitmap;
using formats::EncodePng;

} // namespace platform
