// The button control ("Button"): push button (BS_PUSHBUTTON, BS_DEFPUSHBUTTON,
// with BS_BITMAP a bitmap button), check box (BS_CHECKBOX, BS_AUTOCHECKBOX) and
// group box (BS_GROUPBOX). The kind comes from the window style; the label is
// the window text.
#pragma once

#include "platform/WindowSystem.h"

namespace platform::detail {

// Read-only for backends.
struct ButtonState : ControlState {
    // Check boxes only.
    bool Checked = false;
    // Drawn pressed: the left button went down on it and the mouse is inside.
    bool Pushed = false;
    // BM_SETIMAGE with IMAGE_BITMAP; drawn by a BS_BITMAP button instead of text.
    ImageHandle Image = 0;
};

inline constexpr WParam BST_PUSHED = 0x0004;
inline constexpr WParam BST_FOCUS = 0x0008;

// The procedure also names the class: a window whose procedure it is, is a
// button.
LResult ButtonProc(WindowHandle window, Message message, WParam wParam, LParam lParam);
// The class: a group box lets presses through to the controls it frames, and
// a modal dialog's Return and Escape press its buttons.
WindowClass ButtonWindowClass();

} // namespace platform::detail
