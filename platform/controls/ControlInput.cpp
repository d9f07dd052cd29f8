// The user-input functions that act on one control, and the keyboard's way to
// the focused one. Each function checks first that a user could reach the
// control at all, and moves the focus to it where a click would; what the
// control then does is its own file's business.
#include "platform/Accelerators.h"
#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/Mnemonic.h"
#include "platform/Sound.h"
#include "platform/UserInput.h"
#include "platform/Window.h"
#include "platform/WindowSystem.h"
#include "platform/controls/Button.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/ControlSupport.h"
#include "platform/controls/Edit.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/Trackbar.h"
#include "platform/controls/TreeView.h"

#include <string_view>
#include <vector>

namespace platform {
namespace {

using detail::FindWindow;
using detail::TakesInput;
using detail::Window;

// The procedure a class registered names its kind of control, so a
// user-input function knows it was handed the right kind without comparing
// class names.
bool IsKind(WindowHandle window, WindowProc kind) {
    Window* w = FindWindow(window);
    return w && w->Class->Proc == kind;
}

// The control takes input; it then gets the focus, and still takes input
// after the old focus was told.
bool Reach(WindowHandle control) {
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

bool Reach(WindowHandle control, WindowProc kind) {
    return IsKind(control, kind) && Reach(control);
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

DialogButton AsDialogButton(WindowHandle window) {
    Window* w = FindWindow(window);
    if (!w || !w->Class->AsDialogButton)
        return DialogButton::None;
    return w->Class->AsDialogButton(w->Style);
}

// Enter and Escape in a modal dialog press its default and its Cancel button.
void PressDialogButton(WindowHandle dialog, bool enter) {
    WindowHandle target{};
    if (enter) {
        for (WindowHandle child : GetChildren(dialog))
            if (AsDialogButton(child) == DialogButton::Default) {
                target = child;
                break;
            }
        if (!target)
            target = GetDialogItem(dialog, IDOK);
    } else {
        target = GetDialogItem(dialog, IDCANCEL);
    }
    if (target && AsDialogButton(target) != DialogButton::None) {
        if (TakesInput(target))
            SendMessage(target, BM_CLICK, 0, 0);
        else
            MessageBeep(MB_OK);
        return;
    }
    int id = enter ? IDOK : IDCANCEL;
    SendMessage(dialog, WM_COMMAND, MakeWParam(id, static_cast<int>(BN_CLICKED)), 0);
}

// Return and Escape that the focused window left: only a modal dialog's loop
// treats them as its buttons, and Return presses a focused push button.
void PressModalDialogKey(WindowHandle focus, bool enter) {
    WindowHandle dialog = DialogOf(focus);
    Window* d = FindWindow(dialog);
    if (!d || !d->Dialog->Modal)
        return;
    DialogButton role = AsDialogButton(focus);
    if (enter && (role == DialogButton::Push || role == DialogButton::Default)) {
        SendMessage(focus, BM_CLICK, 0, 0);
        return;
    }
    PressDialogButton(dialog, enter);
}

MnemonicAction MnemonicActionOf(WindowHandle window) {
    Window* w = FindWindow(window);
    if (!w || !w->Class->Mnemonic)
        return MnemonicAction::None;
    return w->Class->Mnemonic(w->Style);
}

bool IsMessageBox(WindowHandle dialog) {
    Window* d = FindWindow(dialog);
    return d && d->Dialog && d->Dialog->Kind == ModalKind::MessageBox;
}

// The letter a key names as a mnemonic, in lower case; 0 for other keys.
char MnemonicKeyLetter(WParam virtualKey) {
    if (virtualKey >= 'A' && virtualKey <= 'Z')
        return static_cast<char>('a' + (virtualKey - 'A'));
    if (virtualKey >= '0' && virtualKey <= '9')
        return static_cast<char>(virtualKey);
    return 0;
}

// A label's mnemonic leads to the next control after it, in template order,
// that takes input and is no label itself.
void FocusAfterLabel(const std::vector<WindowHandle>& controls, std::size_t label) {
    for (std::size_t i = label + 1; i < controls.size(); ++i) {
        WindowHandle next = controls[i];
        if (MnemonicActionOf(next) == MnemonicAction::FocusNext || !TakesInput(next))
            continue;
        FocusControl(next);
        // As Tab does, an edit reached this way is ready to be typed over.
        if (Window* w = FindWindow(next); w && w->Class->FocusedByTab)
            w->Class->FocusedByTab(next);
        return;
    }
}

// The dialog's control whose mnemonic is the letter acts on it. The search
// starts after the focus, in template order, so pressing a shared letter
// again goes on to the next control that has it; a shared letter only moves
// the focus, for the user to choose with another key.
bool PressMnemonic(WindowHandle dialog, WindowHandle focus, char letter) {
    if (!letter)
        return false;
    std::vector<WindowHandle> controls = GetChildren(dialog);
    const std::size_t count = controls.size();
    std::size_t start = 0;
    for (std::size_t i = 0; i < count; ++i)
        if (controls[i] == focus)
            start = i + 1;
    std::vector<std::size_t> matches;
    for (std::size_t k = 0; k < count; ++k) {
        std::size_t i = (start + k) % count;
        WindowHandle control = controls[i];
        if (MnemonicActionOf(control) != MnemonicAction::None && IsWindowVisible(control) &&
            IsWindowEnabled(control) && MnemonicLetter(GetWindowText(control)) == letter)
            matches.push_back(i);
    }
    if (matches.empty())
        return false;
    const std::size_t index = matches.front();
    WindowHandle target = controls[index];
    if (MnemonicActionOf(target) == MnemonicAction::FocusNext)
        FocusAfterLabel(controls, index);
    else if (matches.size() > 1)
        FocusControl(target);
    else
        ClickButton(target);
    return true;
}

} // namespace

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
    // Then the focused window's class, which may take Return and Escape too
    // (an open drop-down list does).
    const WindowClass& focusClass = *FindWindow(focus)->Class;
    if (focusClass.KeyPressed && focusClass.KeyPressed(focus, virtualKey, keys))
        return;
    // A mnemonic is the dialog's key, looked up only once the focused control
    // left it, so a control's own use of a key wins. Alt marks the letter as a
    // mnemonic in any dialog (an edit takes letters only as typed text and
    // leaves every key held with Alt); a message box has no field to type
    // into, so its letter alone answers too.
    if ((keys & MK_CONTROL) == 0) {
        WindowHandle dialog = DialogOf(focus);
        if (dialog && ((keys & MK_ALT) != 0 || IsMessageBox(dialog)) &&
            PressMnemonic(dialog, focus, MnemonicKeyLetter(virtualKey)))
            return;
    }
    if (virtualKey == VK_RETURN || virtualKey == VK_ESCAPE)
        PressModalDialogKey(focus, virtualKey == VK_RETURN);
}

void TypeIntoFocus(std::string_view text) {
    WindowHandle focus = GetFocus();
    Window* w = FindWindow(focus);
    if (!w)
        return;
    // A letter typed in a message box is its buttons' mnemonic.
    if (!w->Class->TextTyped) {
        WindowHandle dialog = DialogOf(focus);
        if (text.size() == 1 && IsMessageBox(dialog) && TakesInput(focus)) {
            char c = text.front();
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
            PressMnemonic(dialog, focus, MnemonicKeyLetter(static_cast<WParam>(c)));
        }
        return;
    }
    const WindowClass& focusClass = *w->Class;
    if (Reach(focus))
        focusClass.TextTyped(focus, text);
}

void ClickEditRepeatedly(WindowHandle edit, int clicks) {
    if (!Reach(edit, detail::EditProc))
        return;
    detail::EditClickedByUser(edit, clicks);
}

void ClickButton(WindowHandle button) {
    // A group box is no button to press, and takes no focus.
    if ((GetWindowStyle(button) & BS_TYPEMASK) == BS_GROUPBOX || !Reach(button, detail::ButtonProc))
        return;
    SendMessage(button, BM_CLICK, 0, 0);
}

void TypeText(WindowHandle edit, std::string_view text) {
    if (!Reach(edit, detail::EditProc))
        return;
    detail::EditTypeByUser(edit, text);
}

void ReplaceText(WindowHandle edit, std::string_view text) {
    if (!Reach(edit, detail::EditProc))
        return;
    detail::EditReplaceByUser(edit, text);
}

void DragTrackbar(WindowHandle trackbar, int position, int steps) {
    if (!Reach(trackbar, detail::TrackbarProc))
        return;
    detail::TrackbarDragByUser(trackbar, position, steps);
}

void StepTrackbar(WindowHandle trackbar, WParam scrollCode) {
    if (!Reach(trackbar, detail::TrackbarProc))
        return;
    detail::TrackbarStepByUser(trackbar, scrollCode);
}

void ChooseComboEntry(WindowHandle combo, int index) {
    if (!Reach(combo, detail::ComboBoxProc))
        return;
    detail::ComboChooseByUser(combo, index);
}

void OpenComboList(WindowHandle combo) {
    if (!Reach(combo, detail::ComboBoxProc))
        return;
    detail::ComboOpenByUser(combo);
}

void CloseComboList(WindowHandle combo) {
    // Closing needs no focus: a click anywhere else closes the list.
    if (!IsKind(combo, detail::ComboBoxProc))
        return;
    detail::ComboCloseByUser(combo);
}

void SelectListEntry(WindowHandle list, int index) {
    if (!Reach(list, detail::ListBoxProc))
        return;
    detail::ListSelectByUser(list, index, false);
}

void DoubleClickListEntry(WindowHandle list, int index) {
    if (!Reach(list, detail::ListBoxProc))
        return;
    detail::ListSelectByUser(list, index, true);
}

void SelectTreeItem(WindowHandle tree, TreeItem item) {
    if (!Reach(tree, detail::TreeViewProc))
        return;
    detail::TreeSelectByUser(tree, item);
}

void ToggleTreeItem(WindowHandle tree, TreeItem item) {
    if (!Reach(tree, detail::TreeViewProc))
        return;
    detail::TreeToggleByUser(tree, item);
}

} // namespace platform
