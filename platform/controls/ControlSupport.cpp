/*
 * Gives the control procedures and the user-input functions their common answers: whether a user
 * can reach a window, how text goes into a caller's buffer, and where a mouse message goes when a
 * control lets it through. Nothing is kept here between calls; each function works from the window
 * tree or from the slot or buffer it is handed.
 */
#include "platform/controls/ControlSupport.h"

#include "platform/Dialog.h"
#include "platform/Window.h"

#include <algorithm>
#include <cstring>

namespace platform::detail {

bool TakesInput(WindowHandle window) {
    Window* w = FindWindow(window);
    if (!w)
        return false;
    // Climbs through the parents and stops after the first window that is not a child, so the
    // window that owns a dialog has no say. Only that last window is tested for being minimised.
    for (; w; w = w->IsChild() ? FindWindow(w->Parent) : nullptr) {
        if (!w->Visible() || !w->Enabled())
            return false;
        if (!w->IsChild() && w->Minimized)
            return false;
    }
    return true;
}

LResult CopyToBuffer(std::string_view text, std::size_t size, LParam buffer) {
    char* out = reinterpret_cast<char*>(buffer);
    if (!out || size == 0)
        return 0;
    // One byte is kept for the terminator: "Hello" into a size of 5 copies "Hell" and answers 4.
    // The zero test above keeps size - 1 from wrapping round.
    std::size_t count = std::min(text.size(), size - 1);
    std::memcpy(out, text.data(), count);
    out[count] = '\0';
    return static_cast<LResult>(count);
}

LResult CopyToUnsizedBuffer(std::string_view text, LParam buffer) {
    return CopyToBuffer(text, text.size() + 1, buffer);
}

bool ClientContains(WindowHandle window, LParam pointParam) {
    return GetClientRect(window).Contains(Point{XFromLParam(pointParam), YFromLParam(pointParam)});
}

bool IsMouseMessage(Message message) {
    switch (message) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        return true;
    default:
        return false;
    }
}

namespace {

// Group boxes and statics without SS_NOTIFY let the mouse through, as their
// classes say.
bool IsTransparent(const Window& w) {
    return w.Class->PassesMouseThrough && w.Class->PassesMouseThrough(w.Style);
}

} // namespace

LResult ForwardMouseToParent(WindowHandle window, Message message, WParam wParam, LParam lParam) {
    Window* w = FindWindow(window);
    Window* parent = w ? FindWindow(w->Parent) : nullptr;
    if (!parent)
        return 0;
    // The point goes through screen coordinates because sender and receiver have different
    // origins: (5, 5) in a client area at (100, 50) is (105, 55) on screen, and (15, 15) in one at
    // (90, 40).
    Point screen = ClientToScreen(window, Point{XFromLParam(lParam), YFromLParam(lParam)});
    // A control inside a group box may lie beneath it (created after it).
    WindowHandle target = parent->Handle;
    for (WindowHandle sibling : parent->Children) {
        Window* s = FindWindow(sibling);
        // Skipping the sender and other see-through siblings keeps two overlapping group boxes
        // from passing a message back and forth for ever.
        if (!s || sibling == window || !s->Visible() || !s->Enabled() || IsTransparent(*s))
            continue;
        if (GetWindowRect(sibling).Contains(screen)) {
            target = sibling;
            break;
        }
    }
    Point local = ScreenToClient(target, screen);
    return SendMessage(target, message, wParam, MakeLParam(local.X, local.Y));
}

LResult ReplaceControlImage(WindowHandle window, ImageHandle& slot, WParam imageType,
                            LParam image) {
    // Other image types leave the slot as it was and answer 0, the same answer as for a slot that
    // held no image. The replaced handle is handed back, not freed.
    if (imageType != IMAGE_BITMAP)
        return 0;
    ImageHandle previous = slot;
    slot = static_cast<ImageHandle>(image);
    ControlChanged(window);
    return static_cast<LResult>(previous);
}

} // namespace platform::detail
