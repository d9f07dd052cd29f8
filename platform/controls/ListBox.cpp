/*
 * Applies a list box's messages and the user's actions to the ItemList kept in its control state.
 * Messages from the program change the items in ListBoxProc and report only through
 * ControlChanged. Keys end in ListSelectByUser, which also sends LBN_ codes to the parent when the
 * style has LBS_NOTIFY.
 */
#include "platform/controls/ListBox.h"

#include "platform/Dialog.h"
#include "platform/Window.h"
#include "platform/controls/ControlSupport.h"

namespace platform::detail {
namespace {

ListBoxState* StateOf(WindowHandle window) {
    return EnsureControlState<ListBoxState>(window);
}

// The answer says whether the key is one of the list's, not whether the selection moved: Down on
// the last entry still answers true.
bool KeyPressed(WindowHandle list, WParam virtualKey, WParam) {
    ListBoxState* state = StateOf(list);
    if (!state)
        return false;
    int count = state->Items.Count();
    int current = state->Items.Selection;
    int target = current;
    switch (virtualKey) {
    case VK_UP:
        target = current <= 0 ? 0 : current - 1;
        break;
    case VK_DOWN:
        target = current < 0 ? 0 : current + 1;
        break;
    case VK_HOME:
        target = 0;
        break;
    case VK_END:
        target = count - 1;
        break;
    default:
        return false;
    }
    // Catches the far end and the empty list: Down on the last of 3 entries makes target 3, End
    // without entries makes it -1, and neither selects.
    if (target >= 0 && target < count)
        ListSelectByUser(list, target, false);
    return true;
}

} // namespace

WindowClass ListBoxWindowClass() {
    return WindowClass{
        .Name = std::string(ListBoxClass), .Proc = ListBoxProc, .KeyPressed = KeyPressed};
}

void ListSelectByUser(WindowHandle list, int index, bool doubleClick) {
    ListBoxState* state = StateOf(list);
    if (!state || !state->Items.Valid(index))
        return;
    bool notifies = (StyleOf(list) & LBS_NOTIFY) != 0;
    // Choosing the entry already selected sends no LBN_SELCHANGE, though a double click on it
    // still sends LBN_DBLCLK.
    if (state->Items.Selection != index) {
        state->Items.Select(index);
        ControlChanged(list);
        if (notifies)
            SendCommandToParent(list, LBN_SELCHANGE);
    }
    // The parent may have destroyed the list while handling LBN_SELCHANGE, so the window is
    // checked again and state is not touched from here on.
    if (doubleClick && notifies && IsWindow(list))
        SendCommandToParent(list, LBN_DBLCLK);
}

LResult ListBoxProc(WindowHandle window, Message message, WParam wParam, LParam lParam) {
    ListBoxState* state = StateOf(window);
    if (!state)
        return DefaultWindowProc(window, message, wParam, lParam);
    ItemList& items = state->Items;
    bool sorted = (StyleOf(window) & LBS_SORT) != 0;
    // Going through a signed type keeps -1 intact, which Insert takes as the end, Select as no
    // selection and FindPrefix as a search from the top.
    int index = static_cast<int>(static_cast<std::intptr_t>(wParam));
    // The argument is evaluated before the call, so the items have already changed when
    // ControlChanged runs.
    auto changed = [&](LResult result) {
        ControlChanged(window);
        return result;
    };
    switch (message) {
    case WM_CREATE:
        return 0;
    case LB_ADDSTRING:
        return changed(items.Add(TextFromParam(lParam), sorted));
    case LB_INSERTSTRING: {
        int at = items.Insert(index, TextFromParam(lParam));
        return at < 0 ? LB_ERR : changed(at);
    }
    case LB_DELETESTRING: {
        int left = items.Delete(index);
        return left < 0 ? LB_ERR : changed(left);
    }
    case LB_RESETCONTENT:
        items.Clear();
        return changed(0);
    case LB_GETCOUNT:
        return items.Count();
    case LB_GETCURSEL:
        return items.Selection;
    case LB_SETCURSEL: {
        // A program's own selection tells nobody; -1 clears it.
        int selected = items.Select(index);
        ControlChanged(window);
        // Clearing with -1 works but also answers LB_ERR, since no entry is selected afterwards.
        return selected < 0 ? LB_ERR : selected;
    }
    case LB_GETTEXT:
        if (!items.Valid(index))
            return LB_ERR;
        return CopyToUnsizedBuffer(items.Entries[static_cast<std::size_t>(index)].Text, lParam);
    case LB_GETTEXTLEN:
        if (!items.Valid(index))
            return LB_ERR;
        // Counts the bytes of the string, without a terminating null.
        return static_cast<LResult>(items.Entries[static_cast<std::size_t>(index)].Text.size());
    case LB_GETITEMDATA:
        if (!items.Valid(index))
            return LB_ERR;
        return items.Entries[static_cast<std::size_t>(index)].Data;
    case LB_SETITEMDATA:
        if (!items.Valid(index))
            return LB_ERR;
        items.Entries[static_cast<std::size_t>(index)].Data = lParam;
        return 1;
    case LB_FINDSTRING: {
        int found = items.FindPrefix(index, TextFromParam(lParam));
        return found < 0 ? LB_ERR : found;
    }
    case WM_LBUTTONDOWN:
        // Which entry is under the mouse is the backend's to work out.
        if (GetFocus() != window)
            SetFocus(window);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        ControlChanged(window);
        return 0;
    default:
        return DefaultWindowProc(window, message, wParam, lParam);
    }
}

} // namespace platform::detail
