#include "platform/controls/Button.h"

#include "platform/Dialog.h"
#include "platform/Window.h"
#include "platform/controls/ControlSupport.h"

namespace platform::detail {
namespace {

// The kinds are values within the mask, not separate flags, so they are compared for equality and
// never tested bit by bit.
std::uint32_t KindOf(WindowHandle window) {
    return StyleOf(window) & BS_TYPEMASK;
}

bool IsCheckBox(WindowHandle window) {
    std::uint32_t kind = KindOf(window);
    return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX;
}

// What a click does: an auto check box toggles first, then the parent hears
// BN_CLICKED. A group box does nothing.
void Click(WindowHandle window) {
    if (KindOf(window) == BS_GROUPBOX || !IsWindowEnabled(window))
        return;
    // Toggling before the notification lets a BN_CLICKED handler read the new state with
    // BM_GETCHECK. A plain BS_CHECKBOX stays as it is until someone sends BM_SETCHECK.
    if (KindOf(window) == BS_AUTOCHECKBOX) {
        if (ButtonState* state = EnsureControlState<ButtonState>(window)) {
            state->Checked = !state->Checked;
            ControlChanged(window);
        }
    }
    // The handler may destroy the button, so nothing touches the window after this call.
    SendCommandToParent(window, BN_CLICKED);
}

// Mouse moves call this repeatedly; comparing first means a change is reported only when the
// pointer crosses the edge.
void SetPushed(WindowHandle window, bool pushed) {
    ButtonState* state = EnsureControlState<ButtonState>(window);
    if (state && state->Pushed != pushed) {
        state->Pushed = pushed;
        ControlChanged(window);
    }
}

bool PassesMouseThrough(std::uint32_t style) {
    return (style & BS_TYPEMASK) == BS_GROUPBOX;
}

// Push buttons answer Return; every other kind is still pressed when it is
// the dialog's OK or Cancel.
DialogButton AsDialogButton(std::uint32_t style) {
    switch (style & BS_TYPEMASK) {
    case BS_DEFPUSHBUTTON:
        return DialogButton::Default;
    case BS_PUSHBUTTON:
        return DialogButton::Push;
    default:
        return DialogButton::Clickable;
    }
}

// A group box labels the controls it frames; every other kind is clicked.
MnemonicAction Mnemonic(std::uint32_t style) {
    return (style & BS_TYPEMASK) == BS_GROUPBOX ? MnemonicAction::FocusNext : MnemonicAction::Click;
}

} // namespace

WindowClass ButtonWindowClass() {
    return WindowClass{.Name = std::string(ButtonClass),
                       .Proc = ButtonProc,
                       .PassesMouseThrough = PassesMouseThrough,
                       .AsDialogButton = AsDialogButton,
                       .Mnemonic = Mnemonic};
}

LResult ButtonProc(WindowHandle window, Message message, WParam wParam, LParam lParam) {
    // A group box only frames other controls; clicks on it belong to the dialog.
    if (PassesMouseThrough(StyleOf(window)) && IsMouseMessage(message))
        return ForwardMouseToParent(window, message, wParam, lParam);
    switch (message) {
    case WM_CREATE:
        EnsureControlState<ButtonState>(window);
        return 0;
    case BM_GETCHECK: {
        ButtonState* state = EnsureControlState<ButtonState>(window);
        return state && IsCheckBox(window) && state->Checked ? BST_CHECKED : BST_UNCHECKED;
    }
    case BM_SETCHECK: {
        ButtonState* state = EnsureControlState<ButtonState>(window);
        if (state && IsCheckBox(window) && state->Checked != (wParam == BST_CHECKED)) {
            state->Checked = wParam == BST_CHECKED;
            ControlChanged(window);
        }
        return 0;
    }
    case BM_GETSTATE: {
        ButtonState* state = EnsureControlState<ButtonState>(window);
        if (!state)
            return 0;
        WParam result = (IsCheckBox(window) && state->Checked) ? BST_CHECKED : BST_UNCHECKED;
        if (state->Pushed)
            result |= BST_PUSHED;
        if (GetFocus() == window)
            result |= BST_FOCUS;
        return static_cast<LResult>(result);
    }
    case BM_SETSTATE:
        SetPushed(window, wParam != 0);
        return 0;
    case BM_GETIMAGE: {
        ButtonState* state = EnsureControlState<ButtonState>(window);
        return state && wParam == IMAGE_BITMAP ? static_cast<LResult>(state->Image) : 0;
    }
    case BM_SETIMAGE: {
        ButtonState* state = EnsureControlState<ButtonState>(window);
        return state ? ReplaceControlImage(window, state->Image, wParam, lParam) : 0;
    }
    case BM_CLICK:
        Click(window);
        return 0;
    case WM_LBUTTONDOWN:
        if (GetFocus() != window)
            SetFocus(window);
        if (!IsWindow(window))
            return 0;
        SetCapture(window);
        SetPushed(window, true);
        return 0;
    case WM_MOUSEMOVE:
        if (GetCapture() == window)
            SetPushed(window, ClientContains(window, lParam));
        return 0;
    case WM_LBUTTONUP: {
        if (GetCapture() != window)
            return 0;
        bool inside = ClientContains(window, lParam);
        SetPushed(window, false);
        ReleaseCapture();
        // Released outside: the user changed their mind.
        if (inside && IsWindow(window))
            Click(window);
        return 0;
    }
    case WM_CAPTURECHANGED:
        SetPushed(window, false);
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
