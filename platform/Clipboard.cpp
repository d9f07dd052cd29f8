#include "platform/Backend.h"
#include "platform/Bitmap.h"

namespace platform {

std::optional<DecodedBitmap> ReadClipboardBitmap() {
    return ActiveBackend().ReadClipboardBitmap();
}

} // namespace platform
