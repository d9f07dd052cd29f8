#include "platform/controls/Static.h"

#include "platform/Dialog.h"
#include "platform/Window.h"
#include "platform/controls/ControlSupport.h"

namespace platform::detail {
namespace {

bool PassesMouseThrough(std::uint32_t style) {
    return (style & SS_NOTIFY) == 0;
}

// A text static's mnemonic is a label's: it leads to the control after it.
MnemonicAction Mnemonic(std::uint32_t style) {
    std::uint32_t kind = style & SS_TYPEMASK;
    bool text = kind == SS_LEFT || kind == SS_CENTER || kind == SS_RIGHT;
    return text && (style & SS_NOPREFIX) == 0 ? MnemonicAction::FocusNext : MnemonicAction::None;
}

} // namespace

WindowClass StaticWindowClass() {
    return WindowClass{.Name = std::string(StaticClass),
                       .Proc = StaticProc,
                       .PassesMouseThrough = PassesMouseThrough,
                       .Mnemonic = Mnemonic};
}

LResult StaticProc(WindowHandle window, Message message, WParam wParam, LParam lParam) {
    // Without SS_NOTIFY the static is transparent to the mouse: the window
    // system's hit test already skips it, and anything sent to it anyway goes
    // on to the dialog beneath.
    if (PassesMouseThrough(StyleOf(window)) && IsMouseMessage(message))
        return ForwardMouseToParent(window, message, wParam, lParam);
    switch (message) {
    case WM_CREATE:
        EnsureControlState<StaticState>(window);
        return 0;
    case WM_LBUTTONDOWN:
        SendCommandToParent(window, STN_CLICKED);
        return 0;
    case STM_GETIMAGE: {
        StaticState* state = EnsureControlState<StaticState>(window);
        return state && wParam == IMAGE_BITMAP ? static_cast<LResult>(state->Image) : 0;
    }
    case STM_SETIMAGE: {
        StaticState* state = EnsureControlState<StaticState>(window);
        return state ? ReplaceControlImage(window, state->Image, wParam, lParam) : 0;
    }
    default:
        return DefaultWindowProc(window, message, wParam, lParam);
    }
}

} // namespace platform::detail
