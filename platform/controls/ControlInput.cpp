// The user-input functions that act on one control: what a click, a drag or a
// keystroke on it does. Each checks first that a user could reach the control
// at all, and moves the focus to it where a click would.
#include "platform/Accelerators.h"
#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/Sound.h"
#include "platform/UserInput.h"
#include "platform/Window.h"
#include "platform/WindowSystem.h"
#include "platform/controls/Button.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Edit.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/Trackbar.h"
#include "platform/controls/TreeView.h"

#include <cstdint>
#include <string_view>

namespace platform {
namespace {

using detail::FindWindow;
using detail::Window;

// Visible and enabled, and so is every window it sits in; the top-level
// window is not minimised.
bool TakesInput(WindowHandle control) {
    Window* w = FindWindow(control);
    if (!w)
        return false;
    for (; w; w = w->IsChild() ? FindWindow(w->Parent) : nullptr) {
        if (!w->Visible() || !w->Enabled())
            return false;
        if (!w->IsChild() && w->Minimized)
            return false;
    }
    return true;
}

bool IsClass(WindowHandle window, std::string_view className) {
    Window* w = FindWindow(window);
    return w && w->ClassName == className;
}

// The control takes input and is of the class; it then gets the focus, and
// still takes input after the old focus was told.
bool Reach(WindowHandle control, std::string_view className) {
    if (!IsClass(control, className))
        return false;
    if (!TakesInput(control)) {
        // A window disabled by an open modal dialog answers with a beep.
        Window* top = FindWindow(control);
        while (top && top->IsChild())
            top = FindWindow(top->Parent);
        if (top && !top->Enabled())
            MessageBeep(MB_OK);
        return false;
    }
    if (GetFocus() != control)
        SetFocus(control);
    return TakesInput(control);
}

// The dialog a control sits in: the nearest window with dialog state.
WindowHandle DialogOf(WindowHandle window) {
    for (Window* w = FindWindow(window); w; w = FindWindow(w->Parent)) {
        if (w->Dialog)
            return w->Handle;
        if (!w->IsChild())
            break;
    }
    return WindowHandle{};
}

std::uint32_t ButtonKind(WindowHandle button) {
    return GetWindowStyle(button) & BS_TYPEMASK;
}

// Enter and Escape in a modal dialog press its default and its Cancel button.
void PressDialogButton(WindowHandle dialog, bool enter) {
    WindowHandle target{};
    if (enter) {
        for (WindowHandle child : GetChildren(dialog))
            if (IsClass(child, ButtonClass) && ButtonKind(child) == BS_DEFPUSHBUTTON) {
                target = child;
                break;
            }
        if (!target)
            target = GetDialogItem(dialog, IDOK);
    } else {
        target = GetDialogItem(dialog, IDCANCEL);
    }
    if (target && IsClass(target, ButtonClass)) {
        if (TakesInput(target))
            SendMessage(target, BM_CLICK, 0, 0);
        else
            MessageBeep(MB_OK);
        return;
    }
    int id = enter ? IDOK : IDCANCEL;
    SendMessage(dialog, WM_COMMAND, MakeWParam(id, static_cast<int>(BN_CLICKED)), 0);
}

// Decodes UTF-8 one code point at a time; a malformed byte stands for itself.
std::uint32_t NextCodePoint(std::string_view text, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char first = byte(i);
    int extra = first >= 0xF0 ? 3 : first >= 0xE0 ? 2 : first >= 0xC0 ? 1 : 0;
    if (extra == 0 || i + extra >= text.size()) {
        ++i;
        return first;
    }
    std::uint32_t codePoint = first & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return first;
        }
        codePoint = (codePoint << 6) | (byte(i + k) & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return codePoint;
}

void TypeInto(WindowHandle edit, std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        std::uint32_t codePoint = NextCodePoint(text, i);
        // A keystroke goes where the focus is; the parent may have moved it.
        if (GetFocus() != edit || !TakesInput(edit))
            return;
        SendMessage(edit, WM_CHAR, codePoint, 0);
    }
}

} // namespace

void ClickButton(WindowHandle button) {
    // A group box is no button to press, and takes no focus.
    if (ButtonKind(button) == BS_GROUPBOX || !Reach(button, ButtonClass))
        return;
    SendMessage(button, BM_CLICK, 0, 0);
}

void TypeText(WindowHandle edit, std::string_view text) {
    if (!Reach(edit, EditClass))
        return;
    TypeInto(edit, text);
}

void ReplaceText(WindowHandle edit, std::string_view text) {
    if (!Reach(edit, EditClass))
        return;
    SendMessage(edit, EM_SETSEL, 0, -1);
    if (!GetWindowText(edit).empty())
        SendMessage(edit, WM_KEYDOWN, VK_DELETE, 0);
    TypeInto(edit, text);
}

void PressKey(WParam virtualKey, WParam keys) {
    // The program's shortcuts come before the focused control.
    if (detail::TranslateAccelerator(virtualKey, keys))
        return;
    WindowHandle focus = GetFocus();
    if (virtualKey == VK_TAB) {
        WindowHandle dialog = DialogOf(focus ? focus : GetActiveWindow());
        if (dialog)
            PressTab(dialog, (keys & MK_SHIFT) != 0);
        return;
    }
    if (!focus || !TakesInput(focus))
        return;
    Window* w = FindWindow(focus);
    const std::string& className = w->ClassName;
    if (virtualKey == VK_RETURN || virtualKey == VK_ESCAPE) {
        bool enter = virtualKey == VK_RETURN;
        if (className == ComboBoxClass && ComboIsDropped(focus)) {
            if (enter && ComboGetCurSel(focus) >= 0)
                detail::ComboChooseByUser(focus, ComboGetCurSel(focus));
            else
                detail::ComboCloseByUser(focus);
            return;
        }
        // Only a modal dialog's loop treats these keys as its buttons.
        WindowHandle dialog = DialogOf(focus);
        Window* d = FindWindow(dialog);
        if (!d || !d->Dialog->Modal)
            return;
        if (enter && className == ButtonClass &&
            (ButtonKind(focus) == BS_PUSHBUTTON || ButtonKind(focus) == BS_DEFPUSHBUTTON)) {
            SendMessage(focus, BM_CLICK, 0, 0);
            return;
        }
        PressDialogButton(dialog, enter);
        return;
    }
    if (className == EditClass) {
        SendMessage(focus, WM_KEYDOWN, virtualKey, static_cast<LParam>(keys));
    } else if (className == TrackbarClass) {
        switch (virtualKey) {
        case VK_LEFT:
        case VK_UP:
            detail::TrackbarStepByUser(focus, TB_LINEUP);
            break;
        case VK_RIGHT:
        case VK_DOWN:
            detail::TrackbarStepByUser(focus, TB_LINEDOWN);
            break;
        case VK_HOME:
            detail::TrackbarStepByUser(focus, TB_TOP);
            break;
        case VK_END:
            detail::TrackbarStepByUser(focus, TB_BOTTOM);
            break;
        default:
            break;
        }
    } else if (className == ListBoxClass) {
        int count = ListGetCount(focus);
        int current = ListGetCurSel(focus);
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
            return;
        }
        if (target >= 0 && target < count)
            detail::ListSelectByUser(focus, target, false);
    } else if (className == TreeViewClass) {
        detail::TreeKeyByUser(focus, virtualKey);
    }
}

void DragTrackbar(WindowHandle trackbar, int position, int steps) {
    if (!Reach(trackbar, TrackbarClass))
        return;
    detail::TrackbarDragByUser(trackbar, position, steps);
}

void StepTrackbar(WindowHandle trackbar, WParam scrollCode) {
    if (!Reach(trackbar, TrackbarClass))
        return;
    detail::TrackbarStepByUser(trackbar, scrollCode);
}

void ChooseComboEntry(WindowHandle combo, int index) {
    if (!Reach(combo, ComboBoxClass))
        return;
    detail::ComboChooseByUser(combo, index);
}

void OpenComboList(WindowHandle combo) {
    if (!Reach(combo, ComboBoxClass))
        return;
    detail::ComboOpenByUser(combo);
}

void CloseComboList(WindowHandle combo) {
    // Closing needs no focus: a click anywhere else closes the list.
    if (!IsClass(combo, ComboBoxClass))
        return;
    detail::ComboCloseByUser(combo);
}

void SelectListEntry(WindowHandle list, int index) {
    if (!Reach(list, ListBoxClass))
        return;
    detail::ListSelectByUser(list, index, false);
}

void DoubleClickListEntry(WindowHandle list, int index) {
    if (!Reach(list, ListBoxClass))
        return;
    detail::ListSelectByUser(list, index, true);
}

void SelectTreeItem(WindowHandle tree, TreeItem item) {
    if (!Reach(tree, TreeViewClass))
        return;
    detail::TreeSelectByUser(tree, item);
}

void ToggleTreeItem(WindowHandle tree, TreeItem item) {
    if (!Reach(tree, TreeViewClass))
        return;
    detail::TreeToggleByUser(tree, item);
}

} // namespace platform
