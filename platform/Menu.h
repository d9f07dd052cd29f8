// Popup menus.
#pragma once

#include "platform/Types.h"

#include <string_view>

namespace platform {

MenuHandle CreatePopupMenu();
bool DestroyMenu(MenuHandle menu);
bool IsMenu(MenuHandle menu);
// MF_STRING with an id and text, or MF_SEPARATOR.
bool AppendMenuItem(MenuHandle menu, std::uint32_t flags, int id, std::string_view text);
int GetMenuItemCount(MenuHandle menu);

// Shows the menu at a screen point in a nested loop until an item is chosen or
// the menu is dismissed. With TPM_RETURNCMD the chosen id is returned (0 when
// dismissed); otherwise the choice (an id of 0 included) is posted to owner as
// WM_COMMAND with the id and a zero notification code, and the result is
// nonzero when an item was chosen.
int TrackPopupMenu(MenuHandle menu, std::uint32_t flags, int x, int y, WindowHandle owner);

} // namespace platform
