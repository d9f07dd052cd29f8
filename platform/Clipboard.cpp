#include "platform/Backend.h"
#include "platform/Bitmap.h"

namespace platform {

std::optional<DecodedBitmap> ReadClipboardBitmap() {
    const Backend& backend = ActiveBackend();
    if (!backend.ReadClipboardBitmap)
        return std::nullopt;
    return backend.ReadClipboardBitmap();
}

} // namespace platform
