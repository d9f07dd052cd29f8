#include "platform/desktop/ClipboardText.h"

#include <SDL.h>

namespace platform::desktop {

std::string ReadClipboardText() {
    // SDL hands over a copy that the caller frees, empty when there is none.
    char* text = SDL_GetClipboardText();
    if (!text)
        return {};
    std::string copy(text);
    SDL_free(text);
    return copy;
}

void WriteClipboardText(std::string_view text) {
    SDL_SetClipboardText(std::string(text).c_str());
}

} // namespace platform::desktop
