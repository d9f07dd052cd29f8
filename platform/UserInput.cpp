// The user-input functions that belong to the window system itself: the
// mouse, the focus, the window manager's actions and modal answers. The
// controls' own input functions live with the controls.
#include "platform/UserInput.h"

#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/Messages.h"
#include "platform/PlatformState.h"
#include "platform/Sound.h"
#include "platform/Window.h"
#include "platform/WindowSystem.h"

#include <algorithm>
#include <string>

namespace platform {
namespace {

using detail::FindWindow;
using detail::Window;

// The mouse buttons held down through MouseDown. UI thread only.
WParam& ButtonsHeld() {
    return detail::Platform().ButtonsHeld;
}

// Climbs from child to parent until a window without WS_CHILD. A stale handle has style 0 and
// comes back unchanged; IsWindowEnabled then answers false for it.
WindowHandle TopLevelOf(WindowHandle window) {
    WindowHandle top = window;
    while (top && (GetWindowStyle(top) & WS_CHILD))
        top = GetParent(top);
    return top;
}

// A disabled top-level window (the owner of an open modal dialog) takes no
// input; the user hears a beep instead.
bool AcceptsInput(WindowHandle window) {
    WindowHandle top = TopLevelOf(window);
    if (!top || !IsWindowEnabled(top)) {
        if (top)
            MessageBeep(MB_OK);
        return false;
    }
    return true;
}

// A window with the capture gets the mouse even when the point lies outside it.
WindowHandle MouseTarget(Point screenPoint) {
    if (WindowHandle capture = GetCapture())
        return capture;
    return detail::HitTestForMouse(screenPoint);
}

// With the capture held the point may lie left of or above the client area; MakeLParam keeps the
// low 16 bits, so -5 comes back as -5 through XFromLParam.
LParam ClientPoint(WindowHandle window, Point screenPoint) {
    Point p = ScreenToClient(window, screenPoint);
    return MakeLParam(p.X, p.Y);
}

WParam ButtonFlag(MouseButton button) {
    return button == MouseButton::Left ? MK_LBUTTON : MK_RBUTTON;
}

// A press outside an open popup menu closes it, as on the desktop.
bool DismissesMenu(Point screenPoint) {
    detail::OpenMenu menu = detail::CurrentOpenMenu();
    if (!menu.Window)
        return false;
    if (GetWindowRect(menu.Window).Contains(screenPoint))
        return false;
    // True tells MouseDown that this press is used up, so the window below does not get it as
    // well.
    DismissMenu();
    return true;
}

} // namespace

void MouseMoveTo(Point screenPoint, WParam keys) {
    detail::SetCursorPosition(screenPoint);
    WindowHandle target = MouseTarget(screenPoint);
    if (!target)
        return;
    // Checked here without AcceptsInput, which would beep at every move over a disabled window.
    if (!GetCapture() && !IsWindowEnabled(TopLevelOf(target)))
        return;
    SendMessage(target, WM_MOUSEMOVE, keys | ButtonsHeld(), ClientPoint(target, screenPoint));
}

void MouseDown(Point screenPoint, MouseButton button, WParam keys) {
    detail::SetCursorPosition(screenPoint);
    if (DismissesMenu(screenPoint))
        return;
    WindowHandle target = MouseTarget(screenPoint);
    if (!target || !AcceptsInput(target))
        return;
    WindowHandle top = TopLevelOf(target);
    // Activation comes before the press, so the window is already active when it handles the
    // button. While a menu is open the active window stays as it is.
    if (top && GetActiveWindow() != top && !detail::CurrentOpenMenu().Window)
        SetActiveWindow(top);
    // Set before sending, so the message's own flags include the button just pressed. A press
    // refused above sets nothing, and its release is then ignored too.
    ButtonsHeld() |= ButtonFlag(button);
    Message message = button == MouseButton::Left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN;
    SendMessage(target, message, keys | ButtonsHeld(), ClientPoint(target, screenPoint));
}

void MouseUp(Point screenPoint, MouseButton button, WParam keys) {
    detail::SetCursorPosition(screenPoint);
    // Read before the next line clears it. Clearing happens even when no window takes the release,
    // so a button cannot stay held.
    bool wasHeld = (ButtonsHeld() & ButtonFlag(button)) != 0;
    ButtonsHeld() &= ~ButtonFlag(button);
    WindowHandle target = MouseTarget(screenPoint);
    if (!target || !wasHeld)
        return;
    Message message = button == MouseButton::Left ? WM_LBUTTONUP : WM_RBUTTONUP;
    SendMessage(target, message, keys | ButtonsHeld(), ClientPoint(target, screenPoint));
    // The handler of the button-up may have destroyed the window or taken the capture, so both are
    // asked again. WM_CONTEXTMENU carries screen coordinates, unlike the mouse messages.
    if (button == MouseButton::Right && IsWindow(target) && !GetCapture())
        SendMessage(target, WM_CONTEXTMENU, ToWParam(target),
                    MakeLParam(screenPoint.X, screenPoint.Y));
}

void ClickAt(Point screenPoint, MouseButton button, WParam keys) {
    MouseDown(screenPoint, button, keys);
    MouseUp(screenPoint, button, keys);
}

void FocusControl(WindowHandle control) {
    // AcceptsInput stands last because it beeps; a hidden or disabled control is passed over
    // silently.
    if (!IsWindowVisible(control) || !IsWindowEnabled(control) || !AcceptsInput(control))
        return;
    SetFocus(control);
}

void PressTab(WindowHandle dialog, bool backwards) {
    std::vector<WindowHandle> stops;
    // Stops keep the order of the dialog's child list, which is therefore the tab order.
    for (WindowHandle child : GetChildren(dialog)) {
        std::uint32_t style = GetWindowStyle(child);
        if ((style & WS_TABSTOP) && IsWindowVisible(child) && IsWindowEnabled(child))
            stops.push_back(child);
    }
    if (stops.empty())
        return;
    WindowHandle focus = GetFocus();
    auto it = std::find(stops.begin(), stops.end(), focus);
    std::size_t index = 0;
    if (it != stops.end()) {
        std::size_t current = static_cast<std::size_t>(it - stops.begin());
        // Wraps at both ends: with three stops, backwards from 0 gives (0 + 3 - 1) % 3 = 2, and
        // forwards from 2 gives 0. Adding the size first keeps the unsigned value from going below
        // zero.
        index =
            backwards ? (current + stops.size() - 1) % stops.size() : (current + 1) % stops.size();
    } else if (backwards) {
        // When the focus is on no stop, Shift+Tab starts at the last one and Tab at the first.
        index = stops.size() - 1;
    }
    WindowHandle next = stops[index];
    FocusControl(next);
    // The class may prepare its window for the keys to come (an edit selects
    // its whole text, ready to be typed over).
    if (detail::Window* w = FindWindow(next); w && w->Class->FocusedByTab)
        w->Class->FocusedByTab(next);
}

void RightClickControl(WindowHandle control) {
    if (!IsWindowVisible(control) || !AcceptsInput(control))
        return;
    Rect r = GetWindowRect(control);
    Point centre{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    detail::SetCursorPosition(centre);
    // Sent to the control itself; when its procedure leaves the message to DefaultWindowProc, that
    // passes it to the parent with wParam still naming the control.
    SendMessage(control, WM_CONTEXTMENU, ToWParam(control), MakeLParam(centre.X, centre.Y));
}

void CloseWindowByUser(WindowHandle window) {
    if (!IsWindow(window) || !AcceptsInput(window))
        return;
    // This merely asks: the window's procedure may refuse, and DefaultWindowProc is what destroys
    // the window.
    SendMessage(window, WM_CLOSE, 0, 0);
}

void MoveWindowByUser(WindowHandle window, int x, int y) {
    Rect r = GetWindowRect(window);
    MoveWindowObject(window, x, y, r.Width(), r.Height());
}

void ResizeClientByUser(WindowHandle window, int clientWidth, int clientHeight) {
    // Must come first, as restoring puts the saved bounds back and would undo the new size.
    if (IsWindowMinimized(window))
        RestoreWindowByUser(window);
    Rect r = GetWindowRect(window);
    Rect insets = FrameInsets(GetWindowStyle(window), GetWindowExStyle(window));
    // The outer size is the client size plus the frame: with insets of 4 left and right, a client
    // width of 640 needs 648.
    MoveWindowObject(window, r.Left, r.Top, clientWidth + insets.Left + insets.Right,
                     clientHeight + insets.Top + insets.Bottom);
}

void MinimizeWindowByUser(WindowHandle window) {
    ShowWindow(window, SW_MINIMIZE);
}

void RestoreWindowByUser(WindowHandle window) {
    ShowWindow(window, SW_RESTORE);
}

void AnswerMessageBox(int buttonId) {
    // Answers the topmost modal operation alone; when that is no message box, or has no such
    // button, nothing happens.
    detail::ModalInfo modal = detail::TopModal();
    if (!modal.Window || modal.Kind != ModalKind::MessageBox)
        return;
    if (WindowHandle button = GetDialogItem(modal.Window, buttonId))
        ClickButton(button);
}

void QueueModalStep(std::function<void()> step) {
    detail::QueueStep(std::move(step));
}
bool HasQueuedModalSteps() {
    return detail::HasSteps();
}

void QueueMessageBoxAnswer(int buttonId) {
    QueueModalStep([buttonId] { AnswerMessageBox(buttonId); });
}

void QueueMenuChoice(int id) {
    // The item is looked up when the step runs, since the menu need not be open yet.
    QueueModalStep([id] { ChooseMenuItem(id); });
}

void QueueMenuChoice(std::string_view text) {
    // The step outlives this call, so it keeps a copy of the text and not the caller's view.
    QueueModalStep([copy = std::string(text)] { ChooseMenuItemByText(copy); });
}

void QueueMenuDismiss() {
    QueueModalStep([] { DismissMenu(); });
}

void QueueFileChoice(std::string_view path) {
    QueueModalStep([copy = std::string(path)] { ChooseFile(copy); });
}

void QueueFileCancel() {
    QueueModalStep([] { CancelFileDialog(); });
}

} // namespace platform
