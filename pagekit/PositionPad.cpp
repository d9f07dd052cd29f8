#include "pagekit/PositionPad.h"

#include "platform/Dialog.h"
#include "platform/Messages.h"
#include "platform/Window.h"

using namespace platform;

bool PadButtonDown(WindowHandle page, int padId, WParam wParam, LParam lParam) {
    const WindowHandle pad = GetDialogItem(page, padId);
    if (!pad)
        return false;
    const Point cursor = GetCursorPos();
    const Rect r = GetWindowRect(pad);
    // Strictly inside: the left column and top row of the rectangle do not
    // count, nor does anything outside it.
    const bool inside =
        r.Left < cursor.X && cursor.X < r.Right && r.Top < cursor.Y && cursor.Y < r.Bottom;
    if (!inside)
        return false;
    SetCapture(page);
    SendMessage(page, WM_MOUSEMOVE, wParam, lParam);
    return true;
}

std::optional<PadPosition> PadDragPosition(WindowHandle page, int padId) {
    if (GetCapture() != page)
        return std::nullopt;
    const WindowHandle pad = GetDialogItem(page, padId);
    if (!pad)
        return std::nullopt;
    const Point cursor = GetCursorPos();
    const Rect r = GetWindowRect(pad);
    const int cx = (r.Left + r.Right) / 2;
    const int cy = (r.Top + r.Bottom) / 2;
    const int hx = (r.Right - r.Left) / 2;
    const int hy = (r.Bottom - r.Top) / 2;
    // A pad too small to have a centre gives no position rather than infinity.
    if (hx == 0 || hy == 0)
        return std::nullopt;
    return PadPosition{static_cast<double>(cursor.X - cx) / hx,
                       static_cast<double>(cursor.Y - cy) / hy};
}

void PadButtonUp() {
    ReleaseCapture();
}
