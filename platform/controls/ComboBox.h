// The combo box control ("ComboBox") as a drop-down list (CBS_DROPDOWNLIST),
// sorted with CBS_SORT. Its window is one line high; the list it opens is as
// tall as the height the template asked for (OpenListHeight).
#pragma once

#include "platform/WindowSystem.h"
#include "platform/controls/ItemList.h"

namespace platform::detail {

// Read-only for backends.
struct ComboBoxState : ControlState {
    ItemList Items;
    // The list is open.
    bool Dropped = false;
    // Pixel height of the control with its list open, from the creation size.
    int OpenListHeight = 0;
};

// The procedure also names the class: a window whose procedure it is, is a
// combo box.
LResult ComboBoxProc(WindowHandle window, Message message, WParam wParam, LParam lParam);
// The class. A drop-down list's window is one line high; the height asked for
// is that of the open list, which the control keeps for itself
// (OpenListHeight). While the list is open it takes Return (choosing the
// selected entry) and Escape (closing it) before the dialog does.
WindowClass ComboBoxWindowClass();

// The user's actions (the caller has checked that the combo box takes input).
// Choosing opens the list if needed, selects the entry (CBN_SELCHANGE when the
// selection changes), closes the list and sends CBN_SELENDOK, then CBN_CLOSEUP.
void ComboChooseByUser(WindowHandle combo, int index);
// CBN_DROPDOWN when it opens.
void ComboOpenByUser(WindowHandle combo);
// CBN_SELENDCANCEL and CBN_CLOSEUP when it was open.
void ComboCloseByUser(WindowHandle combo);

} // namespace platform::detail
