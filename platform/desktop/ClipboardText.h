// Text on the X11 CLIPBOARD selection, through SDL's text clipboard, so that
// SDL's own loop answers other programs that paste the program's text.
#pragma once

#include <string>
#include <string_view>

namespace platform::desktop {

// The owner's text as UTF-8; empty without an owner or text.
std::string ReadClipboardText();
// Takes the selection with the text.
void WriteClipboardText(std::string_view text);

} // namespace platform::desktop
