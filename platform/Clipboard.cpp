#include "platform/Backend.h"
#include "platform/Bitmap.h"

namespace platform {

ClipboardPicture ReadClipboardBitmap() {
    return ActiveBackend().ReadClipboardBitmap();
}

} // namespace platform
