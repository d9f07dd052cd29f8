// The single-line edit control ("Edit").
//
// The text itself is the window's text (Window::Text, UTF-8). Positions are
// byte offsets into it, kept on character boundaries.
#pragma once

#include "platform/WindowSystem.h"

#include <cstddef>
#include <string_view>

namespace platform::detail {

// Read-only for backends.
struct EditState : ControlState {
    // The selection runs between Anchor and Caret (either may be the larger);
    // the caret is where typing goes. Equal when nothing is selected.
    std::size_t Anchor = 0;
    std::size_t Caret = 0;
    // Most bytes the user may type (EM_LIMITTEXT); setting the text ignores it.
    std::size_t Limit = 32767;

    std::size_t SelectionStart() const { return Anchor < Caret ? Anchor : Caret; }
    std::size_t SelectionEnd() const { return Anchor < Caret ? Caret : Anchor; }
};

// WM_CHAR carries one typed character (a Unicode code point) in wParam.
// WM_KEYDOWN carries a virtual key in wParam and, here, MK_SHIFT in lParam when
// Shift is held (it extends the selection) and MK_CONTROL when Ctrl is (with
// 'A', 'C', 'X' or 'V': select all, copy, cut, paste through the clipboard).
// The procedure also names the class: a window whose procedure it is, is an
// edit.
LResult EditProc(WindowHandle window, Message message, WParam wParam, LParam lParam);
// The class with its keys (one WM_KEYDOWN each, but for the dialog's Return
// and Escape), its typed text and the whole text selected when tabbed into.
WindowClass EditWindowClass();

// The user's actions (the caller has checked that the edit takes input and
// has the focus). Each character of the text is one WM_CHAR keystroke, as
// long as the edit keeps the focus and takes input.
void EditTypeByUser(WindowHandle edit, std::string_view text);
// Selects all and types the text; deleting the old text is one keystroke.
void EditReplaceByUser(WindowHandle edit, std::string_view text);
// The clicks'th quick click at the caret: a word at two, all from three on.
void EditClickedByUser(WindowHandle edit, int clicks);

} // namespace platform::detail
