/*
 * Hands clipboard reads to the active backend, passing the size check along.
 */
#include "platform/Backend.h"
#include "platform/Bitmap.h"

namespace platform {

ClipboardPicture ReadClipboardBitmap(const BitmapSizeCheck& fits) {
    return ActiveBackend().ReadClipboardBitmap(fits);
}

} // namespace platform
