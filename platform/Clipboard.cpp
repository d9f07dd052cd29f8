/*
 * Passes each clipboard request, picture or text, straight to whichever backend is active and
 * hands back its answer, keeping no state here.
 */
#include "platform/Clipboard.h"

#include "platform/Backend.h"

namespace platform {

formats::ClipboardPicture ReadClipboardBitmap(const formats::BitmapSizeCheck& fits) {
    return ActiveBackend().ReadClipboardBitmap(fits);
}

std::string ReadClipboardText() {
    return ActiveBackend().ReadClipboardText();
}

void WriteClipboardText(std::string_view text) {
    ActiveBackend().WriteClipboardText(text);
}

} // namespace platform
