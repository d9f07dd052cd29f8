/*
 * Keeps the entries, the selection and the open flag of a drop-down list in one ComboBoxState per
 * window and answers the CB_ messages from it. Program messages come in through ComboBoxProc,
 * while user actions come through ComboOpenByUser, ComboChooseByUser and ComboCloseByUser, which
 * report to the parent with CBN_ notifications. State is written before the parent hears of it, so
 * a handler that queries the combo box sees the new values. A handler may also destroy the window,
 * so code that goes on after a notification first checks that it is still there.
 */
#include "platform/controls/ComboBox.h"

#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/Window.h"
#include "platform/controls/ControlSupport.h"

#include <algorithm>
#include <string>

namespace platform::detail {
namespace {

ComboBoxState* StateOf(WindowHandle window) {
    return EnsureControlState<ComboBoxState>(window);
}

// Tells the backend alone, and only on a real change. Notifying the parent is left to the caller,
// because choosing, cancelling and CB_SHOWDROPDOWN each send a different set of codes.
void SetDropped(WindowHandle combo, bool dropped) {
    ComboBoxState* state = StateOf(combo);
    if (state && state->Dropped != dropped) {
        state->Dropped = dropped;
        ControlChanged(combo);
    }
}

} // namespace

void ComboOpenByUser(WindowHandle combo) {
    ComboBoxState* state = StateOf(combo);
    if (!state || state->Dropped)
        return;
    SetDropped(combo, true);
    SendCommandToParent(combo, CBN_DROPDOWN);
}

void ComboCloseByUser(WindowHandle combo) {
    ComboBoxState* state = StateOf(combo);
    if (!state || !state->Dropped)
        return;
    // The flag is cleared before the parent is told. If the CBN_SELENDCANCEL handler moves the
    // focus, the nested close from WM_KILLFOCUS stops at the check above instead of sending the
    // codes twice.
    SetDropped(combo, false);
    SendCommandToParent(combo, CBN_SELENDCANCEL);
    if (IsWindow(combo))
        SendCommandToParent(combo, CBN_CLOSEUP);
}

void ComboChooseByUser(WindowHandle combo, int index) {
    ComboBoxState* state = StateOf(combo);
    if (!state || !state->Items.Valid(index))
        return;
    ComboOpenByUser(combo);
    // The CBN_DROPDOWN handler may have refilled the list or destroyed the window, so state and
    // index are both tested again: index 4 of five entries is no longer valid if the handler left
    // three.
    state = StateOf(combo);
    if (!state || !state->Items.Valid(index))
        return;
    if (state->Items.Selection != index) {
        state->Items.Select(index);
        NotifyChange(combo, WindowChange::Text);
        ControlChanged(combo);
        SendCommandToParent(combo, CBN_SELCHANGE);
    }
    // The window may have gone during CBN_SELCHANGE; then there is no list to close and nobody to
    // report for.
    if (!StateOf(combo))
        return;
    SetDropped(combo, false);
    SendCommandToParent(combo, CBN_SELENDOK);
    if (IsWindow(combo))
        SendCommandToParent(combo, CBN_CLOSEUP);
}

namespace {

// Caps the height at 14 dialog units but never raises it: if those come to 28 pixels, a request
// for 200 gives 28 and one for 20 stays 20.
int CreatedHeight(int height) {
    return std::min(height, DialogUnitsToPixelsY(14));
}

// A closed list leaves both keys unhandled, so PressKey can go on to the dialog's buttons. Return
// hands the current selection back to ComboChooseByUser, which finds it unchanged and so sends
// CBN_SELENDOK and CBN_CLOSEUP without CBN_SELCHANGE. With nothing selected (-1), Return cancels
// just as Escape does.
bool KeyPressed(WindowHandle combo, WParam virtualKey, WParam) {
    ComboBoxState* state = StateOf(combo);
    if (!state || !state->Dropped || (virtualKey != VK_RETURN && virtualKey != VK_ESCAPE))
        return false;
    int selection = state->Items.Selection;
    if (virtualKey == VK_RETURN && selection >= 0)
        ComboChooseByUser(combo, selection);
    else
        ComboCloseByUser(combo);
    return true;
}

} // namespace

WindowClass ComboBoxWindowClass() {
    return WindowClass{.Name = std::string(ComboBoxClass),
                       .Proc = ComboBoxProc,
                       .CreatedHeight = CreatedHeight,
                       .KeyPressed = KeyPressed};
}

LResult ComboBoxProc(WindowHandle window, Message message, WParam wParam, LParam lParam) {
    ComboBoxState* state = StateOf(window);
    if (!state)
        return DefaultWindowProc(window, message, wParam, lParam);
    ItemList& items = state->Items;
    bool sorted = (StyleOf(window) & CBS_SORT) != 0;
    // The signed cast keeps a wParam of -1 as the int -1, which CB_SETCURSEL relies on to clear
    // the selection.
    int index = static_cast<int>(static_cast<std::intptr_t>(wParam));
    // The argument is evaluated before the call, so the list is already altered when the backend
    // is told. Failed inserts and deletes bypass this and announce nothing.
    auto changed = [&](LResult result) {
        ControlChanged(window);
        return result;
    };
    switch (message) {
    case WM_CREATE: {
        if (auto* info = reinterpret_cast<const WindowCreateInfo*>(lParam))
            state->OpenListHeight = info->Height;
        return 0;
    }
    case CB_ADDSTRING:
        return changed(items.Add(TextFromParam(lParam), sorted));
    case CB_INSERTSTRING: {
        int at = items.Insert(index, TextFromParam(lParam));
        return at < 0 ? CB_ERR : changed(at);
    }
    case CB_DELETESTRING: {
        int left = items.Delete(index);
        return left < 0 ? CB_ERR : changed(left);
    }
    case CB_RESETCONTENT:
        // The window text follows the selected entry, so emptying the list is announced as a text
        // change as well.
        items.Clear();
        NotifyChange(window, WindowChange::Text);
        return changed(1);
    case CB_GETCOUNT:
        return items.Count();
    case CB_GETCURSEL:
        return items.Selection;
    case CB_SETCURSEL: {
        // A program's own selection tells nobody; -1 clears it.
        int selected = items.Select(index);
        NotifyChange(window, WindowChange::Text);
        ControlChanged(window);
        return selected < 0 ? CB_ERR : selected;
    }
    case CB_GETLBTEXT:
        if (!items.Valid(index))
            return CB_ERR;
        return CopyToUnsizedBuffer(items.Entries[static_cast<std::size_t>(index)].Text, lParam);
    case CB_GETLBTEXTLEN:
        if (!items.Valid(index))
            return CB_ERR;
        return static_cast<LResult>(items.Entries[static_cast<std::size_t>(index)].Text.size());
    case CB_GETITEMDATA:
        if (!items.Valid(index))
            return CB_ERR;
        return items.Entries[static_cast<std::size_t>(index)].Data;
    case CB_SETITEMDATA:
        if (!items.Valid(index))
            return CB_ERR;
        items.Entries[static_cast<std::size_t>(index)].Data = lParam;
        return 1;
    case CB_FINDSTRING: {
        int found = items.FindPrefix(index, TextFromParam(lParam));
        return found < 0 ? CB_ERR : found;
    }
    case CB_SHOWDROPDOWN:
        // Asking for the state the list is already in sends nothing. Closing this way sends
        // CBN_CLOSEUP alone, without the CBN_SELENDCANCEL that ComboCloseByUser puts before it.
        if ((wParam != 0) != state->Dropped) {
            SetDropped(window, wParam != 0);
            SendCommandToParent(window, wParam != 0 ? CBN_DROPDOWN : CBN_CLOSEUP);
        }
        return 1;
    case CB_GETDROPPEDSTATE:
        return state->Dropped ? 1 : 0;
    // The window text of a drop-down list is its selected entry.
    case WM_GETTEXTLENGTH:
        return items.Valid(items.Selection)
                   ? static_cast<LResult>(
                         items.Entries[static_cast<std::size_t>(items.Selection)].Text.size())
                   : 0;
    case WM_GETTEXT:
        // The temporary string lives until the return expression is finished, so the view
        // CopyToBuffer takes of it stays valid during the copy.
        return CopyToBuffer(items.Valid(items.Selection)
                                ? items.Entries[static_cast<std::size_t>(items.Selection)].Text
                                : std::string(),
                            static_cast<std::size_t>(wParam), lParam);
    case WM_LBUTTONDOWN:
        // Opening the list from a click is the backend's (OpenComboList).
        if (GetFocus() != window)
            SetFocus(window);
        return 0;
    case WM_KILLFOCUS:
        // An open list closes when the focus goes elsewhere.
        ComboCloseByUser(window);
        // Closing may have let the parent destroy the window. Otherwise the backend is told even
        // when no list was open, since the focus has changed.
        if (IsWindow(window))
            ControlChanged(window);
        return 0;
    case WM_SETFOCUS:
        ControlChanged(window);
        return 0;
    default:
        return DefaultWindowProc(window, message, wParam, lParam);
    }
}

} // namespace platform::detail
