// Small helpers shared by the built-in controls' procedures.
#pragma once

#include "platform/WindowSystem.h"

#include <memory>
#include <string>
#include <string_view>

namespace platform::detail {

// The control's state, created on first use so that a message arriving before
// WM_CREATE still finds it. None when the window is gone.
template <typename T> T* EnsureControlState(WindowHandle window) {
    Window* w = FindWindow(window);
    if (!w)
        return nullptr;
    if (T* existing = dynamic_cast<T*>(w->Control.get()))
        return existing;
    auto state = std::make_unique<T>();
    T* raw = state.get();
    w->Control = std::move(state);
    return raw;
}

inline std::uint32_t StyleOf(WindowHandle window) {
    Window* w = FindWindow(window);
    return w ? w->Style : 0;
}

// A user can reach the window: it is visible and enabled, and so is every
// window it sits in; its top-level window is not minimised.
bool TakesInput(WindowHandle window);

// Tells the backend that something the control draws changed.
inline void ControlChanged(WindowHandle window) {
    NotifyChange(window, WindowChange::State);
}

// WM_GETTEXT-style copy into a caller's buffer of `size` bytes (terminator
// included); answers the number of bytes copied without the terminator.
LResult CopyToBuffer(std::string_view text, std::size_t size, LParam buffer);
// CB_GETLBTEXT / LB_GETTEXT take no buffer size: the caller sized the buffer
// from the matching ...TEXTLEN message, as on the desktop this imitates.
LResult CopyToUnsizedBuffer(std::string_view text, LParam buffer);

// The text a message's lParam points at (empty for a null pointer).
inline std::string_view TextFromParam(LParam lParam) {
    const char* text = reinterpret_cast<const char*>(lParam);
    return text ? std::string_view(text) : std::string_view();
}

// Whether the point in the window's client coordinates lies inside its client area.
bool ClientContains(WindowHandle window, LParam pointParam);

// Passes a mouse message on, for controls that let clicks through (group
// boxes, statics without SS_NOTIFY): to a sibling control under the point,
// else to the parent, in the receiver's client coordinates.
LResult ForwardMouseToParent(WindowHandle window, Message message, WParam wParam, LParam lParam);
bool IsMouseMessage(Message message);

// BM_SETIMAGE / STM_SETIMAGE: stores a bitmap (IMAGE_BITMAP only) in the
// control's image slot and answers the previous one.
LResult ReplaceControlImage(WindowHandle window, ImageHandle& slot, WParam imageType, LParam image);

} // namespace platform::detail
