#include "platform/controls/Edit.h"

#include "platform/Clipboard.h"
#include "platform/Dialog.h"
#include "platform/Sound.h"
#include "platform/Window.h"
#include "platform/controls/ControlSupport.h"

#include <algorithm>
#include <string>

namespace platform::detail {
namespace {

// In UTF-8 the bytes after a character's first have 10 as their top two bits, so this test finds
// the places where a position would split a character.
bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The nearest character boundary at or before position.
std::size_t Boundary(const std::string& text, std::size_t position) {
    // A position past the end becomes the end, which is itself a boundary. In "aé" (bytes 61 C3
    // A9) position 2 falls on A9 and steps back to 1.
    position = std::min(position, text.size());
    while (position > 0 && position < text.size() && IsContinuationByte(text[position]))
        --position;
    return position;
}

std::size_t PreviousCharacter(const std::string& text, std::size_t position) {
    if (position == 0)
        return 0;
    // Steps back at least one byte, then over continuation bytes: from the end of "aé", position
    // 3, it passes 2 and stops at 1.
    --position;
    while (position > 0 && IsContinuationByte(text[position]))
        --position;
    return position;
}

std::size_t NextCharacter(const std::string& text, std::size_t position) {
    if (position >= text.size())
        return text.size();
    // The first step leaves the current character's lead byte; the loop then skips the rest of it.
    // In "aé", position 1 leads to 3.
    ++position;
    while (position < text.size() && IsContinuationByte(text[position]))
        ++position;
    return position;
}

// Picks one to four bytes by the size of the code point, six bits to each continuation byte. For
// 0xE9, the top part 3 gives C3 and the low part 0x29 gives A9. Values of 0x110000 and above give
// an empty string, which TypeCharacter refuses.
std::string EncodeUtf8(std::uint32_t codePoint) {
    std::string out;
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x110000) {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    return out;
}

// Replaces the selection by insert and tells the parent once. The caller has
// checked what the user may do.
void ReplaceSelection(WindowHandle window, std::string_view insert) {
    Window* w = FindWindow(window);
    EditState* state = EnsureControlState<EditState>(window);
    if (!w || !state)
        return;
    // Both ends are read before the text changes. With "abcd" selected from 1 to 3, inserting "X"
    // gives "aXd" and puts the caret at 2; with nothing selected it is a plain insertion.
    std::size_t start = state->SelectionStart();
    std::size_t end = state->SelectionEnd();
    w->Text.replace(start, end - start, insert);
    state->Anchor = state->Caret = start + insert.size();
    NotifyChange(window, WindowChange::Text);
    ControlChanged(window);
    // The parent is told last, when text and caret already agree. Its handler may change the
    // window, so w and state are not used after this.
    SendCommandToParent(window, EN_CHANGE);
}

// Room left under the limit for text replacing the selection.
std::size_t RoomFor(const Window& w, const EditState& state) {
    // The selected bytes are about to go, so they do not count. With 10 bytes of text, 3 selected
    // and a limit of 12, 7 are kept and 5 more fit. Text set beyond the limit gives 0 instead of
    // wrapping below zero.
    std::size_t kept = w.Text.size() - (state.SelectionEnd() - state.SelectionStart());
    return kept >= state.Limit ? 0 : state.Limit - kept;
}

void TypeCharacter(WindowHandle window, std::uint32_t codePoint) {
    Window* w = FindWindow(window);
    EditState* state = EnsureControlState<EditState>(window);
    if (!w || !state)
        return;
    // Control characters (Enter, Tab, Escape, Backspace as a character) are
    // the dialog's and the key handler's business, not text.
    if (codePoint < 0x20 || codePoint == 0x7F)
        return;
    bool digitsOnly = (w->Style & ES_NUMBER) != 0;
    bool isDigit = codePoint >= '0' && codePoint <= '9';
    std::string insert = EncodeUtf8(codePoint);
    // A refused character beeps and leaves text and selection alone. A character goes in whole or
    // not at all: "é" needs two bytes, so one byte of room is not enough.
    if ((w->Style & ES_READONLY) || (digitsOnly && !isDigit) || insert.empty() ||
        insert.size() > RoomFor(*w, *state)) {
        MessageBeep(MB_OK);
        return;
    }
    ReplaceSelection(window, insert);
}

// EM_SETSEL: a start of -1 removes the selection; an end of -1 (or past the
// text) means the end of the text.
void SetSelection(WindowHandle window, WParam wParam, LParam lParam) {
    Window* w = FindWindow(window);
    EditState* state = EnsureControlState<EditState>(window);
    if (!w || !state)
        return;
    std::size_t size = w->Text.size();
    // Offsets from a program may split a character or lie outside the text, so both ends pass
    // through here. Any negative value, not just -1, becomes the end of the text.
    auto clampPosition = [&](std::intptr_t value) {
        if (value < 0 || static_cast<std::size_t>(value) > size)
            return size;
        return Boundary(w->Text, static_cast<std::size_t>(value));
    };
    auto start = static_cast<std::intptr_t>(wParam);
    if (start == -1) {
        // The selection collapses at the caret, and lParam is not looked at.
        state->Anchor = state->Caret;
    } else {
        // The start becomes the anchor and the end the caret, in the order given. A start of 5
        // with an end of 2 selects the same bytes as 2 to 5, but leaves the caret at 2.
        state->Anchor = clampPosition(start);
        state->Caret = clampPosition(static_cast<std::intptr_t>(lParam));
    }
    ControlChanged(window);
}

// Pasted text as far as its first line break, since the field holds one
// line, within the limit, cut at a character boundary.
std::string PastableText(const Window& w, const EditState& state, std::string text) {
    text = text.substr(0, text.find_first_of("\r\n"));
    std::size_t room = RoomFor(w, state);
    if (text.size() > room)
        text.resize(Boundary(text, room));
    return text;
}

// An empty clipboard pastes nothing; a read-only edit, and a digits-only edit
// offered anything but digits, refuse the whole text with a beep.
void Paste(WindowHandle window) {
    Window* w = FindWindow(window);
    EditState* state = EnsureControlState<EditState>(window);
    if (!w || !state)
        return;
    std::string text = PastableText(*w, *state, ReadClipboardText());
    if (text.empty())
        return;
    bool digitsOnly = (w->Style & ES_NUMBER) != 0;
    if ((w->Style & ES_READONLY) ||
        (digitsOnly && text.find_first_not_of("0123456789") != std::string::npos)) {
        MessageBeep(MB_OK);
        return;
    }
    ReplaceSelection(window, text);
}

// Ctrl+A selects all, Ctrl+C copies the selection, Ctrl+X cuts it and Ctrl+V
// pastes over it; a read-only edit still copies.
void ShortcutKeyDown(WindowHandle window, WParam key) {
    Window* w = FindWindow(window);
    EditState* state = EnsureControlState<EditState>(window);
    if (!w || !state)
        return;
    std::size_t start = state->SelectionStart();
    std::size_t length = state->SelectionEnd() - start;
    switch (key) {
    case 'A':
        SetSelection(window, 0, -1);
        return;
    case 'C':
    case 'X':
        if (length == 0)
            return;
        WriteClipboardText(std::string_view(w->Text).substr(start, length));
        if (key == 'X' && !(w->Style & ES_READONLY))
            ReplaceSelection(window, {});
        return;
    case 'V':
        Paste(window);
        return;
    default:
        return;
    }
}

void MoveCaret(WindowHandle window, std::size_t caret, bool extend) {
    EditState* state = EnsureControlState<EditState>(window);
    if (!state)
        return;
    // Moving the caret while the anchor stays is what extends a selection; moving both collapses
    // it. The caller supplies a position on a character boundary.
    state->Caret = caret;
    if (!extend)
        state->Anchor = caret;
    ControlChanged(window);
}

void KeyDown(WindowHandle window, WParam key, WParam keys) {
    // A letter held with Ctrl is a shortcut; Ctrl leaves the other keys be.
    if ((keys & MK_CONTROL) && key >= 'A' && key <= 'Z') {
        ShortcutKeyDown(window, key);
        return;
    }
    bool shift = (keys & MK_SHIFT) != 0;
    Window* w = FindWindow(window);
    EditState* state = EnsureControlState<EditState>(window);
    if (!w || !state)
        return;
    const std::string& text = w->Text;
    bool hasSelection = state->Anchor != state->Caret;
    switch (key) {
    case VK_BACK:
    case VK_DELETE:
        if (w->Style & ES_READONLY)
            return;
        if (!hasSelection) {
            if (key == VK_BACK) {
                if (state->Caret == 0)
                    return;
                state->Anchor = PreviousCharacter(text, state->Caret);
            } else {
                if (state->Caret >= text.size())
                    return;
                state->Anchor = NextCharacter(text, state->Caret);
            }
        }
        ReplaceSelection(window, {});
        return;
    case VK_LEFT:
        if (hasSelection && !shift)
            MoveCaret(window, state->SelectionStart(), false);
        else
            MoveCaret(window, PreviousCharacter(text, state->Caret), shift);
        return;
    case VK_RIGHT:
        if (hasSelection && !shift)
            MoveCaret(window, state->SelectionEnd(), false);
        else
            MoveCaret(window, NextCharacter(text, state->Caret), shift);
        return;
    case VK_HOME:
        MoveCaret(window, 0, shift);
        return;
    case VK_END:
        MoveCaret(window, text.size(), shift);
        return;
    default:
        return;
    }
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

// Every key but Return and Escape, which belong to the dialog, is a
// keystroke for the procedure.
bool EditKeyPressed(WindowHandle edit, WParam virtualKey, WParam keys) {
    if (virtualKey == VK_RETURN || virtualKey == VK_ESCAPE || (keys & MK_ALT) != 0)
        return false;
    SendMessage(edit, WM_KEYDOWN, virtualKey, static_cast<LParam>(keys));
    return true;
}

// Tabbing into an edit selects its whole text, ready to be typed over.
void EditFocusedByTab(WindowHandle edit) {
    SendMessage(edit, EM_SETSEL, 0, -1);
}

} // namespace

void EditTypeByUser(WindowHandle edit, std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        std::uint32_t codePoint = NextCodePoint(text, i);
        // A keystroke goes where the focus is; the parent may have moved it.
        if (GetFocus() != edit || !TakesInput(edit))
            return;
        SendMessage(edit, WM_CHAR, codePoint, 0);
    }
}

void EditReplaceByUser(WindowHandle edit, std::string_view text) {
    SendMessage(edit, EM_SETSEL, 0, -1);
    if (!GetWindowText(edit).empty())
        SendMessage(edit, WM_KEYDOWN, VK_DELETE, 0);
    EditTypeByUser(edit, text);
}

void EditClickedByUser(WindowHandle edit, int clicks) {
    Window* w = FindWindow(edit);
    EditState* state = EnsureControlState<EditState>(edit);
    if (!w || !state || clicks < 2)
        return;
    if (clicks >= 3) {
        SendMessage(edit, EM_SETSEL, 0, -1);
        return;
    }
    const std::string& text = w->Text;
    // The character clicked is the one after the caret, unless that is a
    // space and the one before is not (the click landed at a word's end).
    std::size_t at = std::min(state->Caret, text.size());
    auto isSpace = [&](std::size_t i) { return text[i] == ' ' || text[i] == '\t'; };
    if (at == text.size() || (isSpace(at) && at > 0 && !isSpace(at - 1)))
        at = PreviousCharacter(text, at);
    if (text.empty())
        return;
    bool space = isSpace(at);
    std::size_t start = at;
    while (start > 0 && isSpace(start - 1) == space)
        --start;
    std::size_t end = at;
    while (end < text.size() && isSpace(end) == space)
        ++end;
    SendMessage(edit, EM_SETSEL, start, static_cast<LParam>(end));
}

WindowClass EditWindowClass() {
    return WindowClass{.Name = std::string(EditClass),
                       .Proc = EditProc,
                       .KeyPressed = EditKeyPressed,
                       .TextTyped = EditTypeByUser,
                       .FocusedByTab = EditFocusedByTab};
}

LResult EditProc(WindowHandle window, Message message, WParam wParam, LParam lParam) {
    switch (message) {
    case WM_CREATE:
        EnsureControlState<EditState>(window);
        return 0;
    case WM_SETTEXT: {
        Window* w = FindWindow(window);
        EditState* state = EnsureControlState<EditState>(window);
        if (!w || !state)
            return 0;
        w->Text = std::string(TextFromParam(lParam));
        state->Anchor = state->Caret = 0;
        NotifyChange(window, WindowChange::Text);
        // Setting the text always tells the parent, even when it is unchanged.
        SendCommandToParent(window, EN_CHANGE);
        return 1;
    }
    case WM_CHAR:
        TypeCharacter(window, static_cast<std::uint32_t>(wParam));
        return 0;
    case WM_KEYDOWN:
        KeyDown(window, wParam, static_cast<WParam>(lParam));
        return 0;
    case EM_GETSEL: {
        EditState* state = EnsureControlState<EditState>(window);
        if (!state)
            return 0;
        auto start = static_cast<std::uint32_t>(state->SelectionStart());
        auto end = static_cast<std::uint32_t>(state->SelectionEnd());
        if (auto* out = reinterpret_cast<std::uint32_t*>(wParam))
            *out = start;
        if (auto* out = reinterpret_cast<std::uint32_t*>(lParam))
            *out = end;
        return MakeLParam(static_cast<int>(std::min<std::uint32_t>(start, 0xFFFF)),
                          static_cast<int>(std::min<std::uint32_t>(end, 0xFFFF)));
    }
    case EM_SETSEL:
        SetSelection(window, wParam, lParam);
        return 0;
    case EM_REPLACESEL: {
        Window* w = FindWindow(window);
        EditState* state = EnsureControlState<EditState>(window);
        if (!w || !state)
            return 0;
        std::string_view insert = TextFromParam(lParam);
        std::size_t room = RoomFor(*w, *state);
        if (insert.size() > room)
            insert = std::string_view(insert.data(), Boundary(std::string(insert), room));
        ReplaceSelection(window, insert);
        return 0;
    }
    case EM_LIMITTEXT: {
        EditState* state = EnsureControlState<EditState>(window);
        if (state)
            state->Limit = wParam == 0 ? 0x7FFFFFFE : static_cast<std::size_t>(wParam);
        return 0;
    }
    case WM_SETFOCUS:
        ControlChanged(window);
        SendCommandToParent(window, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        ControlChanged(window);
        SendCommandToParent(window, EN_KILLFOCUS);
        return 0;
    case WM_LBUTTONDOWN:
        // Where the caret lands inside the text is the backend's to work out.
        if (GetFocus() != window)
            SetFocus(window);
        return 0;
    default:
        return DefaultWindowProc(window, message, wParam, lParam);
    }
}

} // namespace platform::detail
