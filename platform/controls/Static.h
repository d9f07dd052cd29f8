// The static control ("Static"): text (SS_LEFT, SS_CENTER, SS_RIGHT), black
// frame (SS_BLACKFRAME, with SS_SUNKEN sunken), etched lines (SS_ETCHEDHORZ,
// SS_ETCHEDVERT, SS_ETCHEDFRAME) and picture (SS_BITMAP). The kind is the
// style's SS_TYPEMASK part; the text is the window text.
#pragma once

#include "platform/WindowSystem.h"

namespace platform::detail {

inline constexpr Message STM_SETIMAGE = 0x0172;
inline constexpr Message STM_GETIMAGE = 0x0173;
// WM_COMMAND code of a click on a static with SS_NOTIFY.
inline constexpr std::uint32_t STN_CLICKED = 0;

// Read-only for backends.
struct StaticState : ControlState {
    // STM_SETIMAGE with IMAGE_BITMAP; drawn by an SS_BITMAP static.
    ImageHandle Image = 0;
};

LResult StaticProc(WindowHandle window, Message message, WParam wParam, LParam lParam);
// The class: without SS_NOTIFY a static lets presses through to what lies
// beneath it. It takes no keys.
WindowClass StaticWindowClass();

} // namespace platform::detail
