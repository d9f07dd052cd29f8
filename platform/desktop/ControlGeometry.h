// The measures every control's view lays itself out with: the UI scale, the
// text font, row heights and a control's place in its top-level window. Each
// control's own parts are laid out in its view (views/). Rectangles are in the
// client coordinates of the control's top-level window.
#pragma once

#include "platform/Types.h"

#include <string_view>

struct ImFont;

namespace platform::desktop {

// The text font's pixel size at the current UI scale.
float FontPixels();
// Pixels for a length given at 96 dpi.
float Scaled(float pixels);
int ScaledInt(int pixels);

// The control's rectangle in its top-level window's client coordinates.
Rect RectInTopLevel(WindowHandle control);

// Rows of list boxes and tree views.
int ListRowHeight();

// Text measuring with a font of the window being handled.
float TextWidth(ImFont* font, std::string_view text);
// The byte offset in text nearest to x (in the text's own coordinates).
std::size_t TextOffsetAt(ImFont* font, std::string_view text, float x);

// Inner padding of the text in combo boxes and their lists.
inline constexpr int EditPadding = 3;

} // namespace platform::desktop

namespace platform::desktop {
// Popup menu rows at 96 dpi, as the window system sizes the menu.
inline constexpr int MenuItemHeight = 20;
inline constexpr int MenuSeparatorHeight = 8;
} // namespace platform::desktop
