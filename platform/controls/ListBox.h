// The list box control ("ListBox"), single selection, sorted with LBS_SORT;
// with LBS_NOTIFY it tells its parent of the user's selections and double
// clicks.
#pragma once

#include "platform/WindowSystem.h"
#include "platform/controls/ItemList.h"

namespace platform::detail {

// Read-only for backends.
struct ListBoxState : ControlState {
    ItemList Items;
};

// The procedure also names the class: a window whose procedure it is, is a
// list box.
LResult ListBoxProc(WindowHandle window, Message message, WParam wParam, LParam lParam);
// The class, whose up and down keys move the selection a row and Home and End
// to the ends, each as the user's selection.
WindowClass ListBoxWindowClass();

// The user's actions (the caller has checked that the list takes input):
// selects the entry, with LBN_SELCHANGE (LBS_NOTIFY) when the selection
// changes; a double click then also sends LBN_DBLCLK (LBS_NOTIFY).
void ListSelectByUser(WindowHandle list, int index, bool doubleClick);

} // namespace platform::detail
