#include "platform/Clipboard.h"

#include "platform/Backend.h"

namespace platform {

formats::ClipboardPicture ReadClipboardBitmap(const formats::BitmapSizeCheck& fits) {
    return ActiveBackend().ReadClipboardBitmap(fits);
}

} // namespace platform
