/*
 * Keeps a thumb position within a range and turns the user's drags, steps and keys into scroll
 * messages to the parent. Both the program's messages and the user's actions move the thumb
 * through SetPosition, which clamps and redraws but sends nothing; only the user's paths go on to
 * SendScroll. The parent may destroy the trackbar during such a message, so the user's paths check
 * the window again between one send and the next.
 */
#include "platform/controls/Trackbar.h"

#include "platform/Dialog.h"
#include "platform/Window.h"
#include "platform/controls/ControlSupport.h"

#include <algorithm>
#include <cstdlib>

namespace platform::detail {

// A range of 0 to 100 gives 20; 0 to 3 would give 0 and is raised to 1, so a default page step
// still moves. A page size set to 0 is kept as 0.
int TrackbarState::EffectivePageSize() const {
    if (PageSize >= 0)
        return PageSize;
    return std::max(1, std::abs(Maximum - Minimum) / 5);
}

// std::clamp needs its lower bound not to exceed the upper. With Minimum 10 and Maximum 5 the
// upper bound becomes 10, so every position ends at Minimum.
int TrackbarState::Clamp(int position) const {
    return std::clamp(position, Minimum, std::max(Minimum, Maximum));
}

namespace {

void SetPosition(WindowHandle window, int position) {
    TrackbarState* state = EnsureControlState<TrackbarState>(window);
    if (!state)
        return;
    int clamped = state->Clamp(position);
    // Compared after clamping, so pushing against an end of the range causes no ControlChanged.
    if (clamped != state->Position) {
        state->Position = clamped;
        ControlChanged(window);
    }
}

void SetRange(WindowHandle window, int minimum, int maximum) {
    TrackbarState* state = EnsureControlState<TrackbarState>(window);
    if (!state)
        return;
    // Both ends are stored first because Clamp reads them from the state: position 80 becomes 50
    // when the range shrinks to 0 to 50.
    state->Minimum = minimum;
    state->Maximum = maximum;
    // A position outside the new range moves to its nearer end.
    state->Position = state->Clamp(state->Position);
    ControlChanged(window);
}

// The scroll message to the parent: the thumb codes carry the position in the
// high word, the others leave it 0.
void SendScroll(WindowHandle window, WParam code) {
    TrackbarState* state = EnsureControlState<TrackbarState>(window);
    if (!state)
        return;
    bool carriesPosition = code == TB_THUMBTRACK || code == TB_THUMBPOSITION;
    WParam wParam = MakeWParam(static_cast<int>(code), carriesPosition ? state->Position : 0);
    Message message = (StyleOf(window) & TBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
    // lParam carries the trackbar's own handle, by which a parent with several of them can tell
    // the sender.
    if (WindowHandle parent = GetParent(window))
        SendMessage(parent, message, wParam, ToLParam(window));
}

void SetTracking(WindowHandle window, bool tracking) {
    if (TrackbarState* state = EnsureControlState<TrackbarState>(window)) {
        state->Tracking = tracking;
        ControlChanged(window);
    }
}

} // namespace

void TrackbarDragByUser(WindowHandle trackbar, int position, int steps) {
    TrackbarState* state = EnsureControlState<TrackbarState>(trackbar);
    if (!state)
        return;
    // With 0 steps the loop would not run and the thumb would never reach the target.
    steps = std::max(1, steps);
    // Start and target are fixed here and each step is worked out from them, so a position the
    // parent sets during the drag is overridden by the next step.
    int start = state->Position;
    int target = state->Clamp(position);
    SetTracking(trackbar, true);
    for (int i = 1; i <= steps; ++i) {
        // The parent may do anything while it is told, even destroy us.
        if (!EnsureControlState<TrackbarState>(trackbar))
            return;
        // From 0 to 10 in 4 steps the thumb stops at 2, 5, 7 and 10: fractions are cut off, and
        // the last step has i equal to steps and so lands exactly on the target. The product is
        // taken in long long because it can exceed an int.
        long long offset = static_cast<long long>(target - start) * i / steps;
        SetPosition(trackbar, start + static_cast<int>(offset));
        SendScroll(trackbar, TB_THUMBTRACK);
    }
    if (!IsWindow(trackbar))
        return;
    // Tracking ends before TB_THUMBPOSITION goes out, so a parent handling that message finds the
    // drag already over.
    SetTracking(trackbar, false);
    SendScroll(trackbar, TB_THUMBPOSITION);
    if (IsWindow(trackbar))
        SendScroll(trackbar, TB_ENDTRACK);
}

void TrackbarStepByUser(WindowHandle trackbar, WParam scrollCode) {
    TrackbarState* state = EnsureControlState<TrackbarState>(trackbar);
    if (!state)
        return;
    int position = state->Position;
    switch (scrollCode) {
    case TB_LINEUP:
        position -= state->LineSize;
        break;
    case TB_LINEDOWN:
        position += state->LineSize;
        break;
    case TB_PAGEUP:
        position -= state->EffectivePageSize();
        break;
    case TB_PAGEDOWN:
        position += state->EffectivePageSize();
        break;
    case TB_TOP:
        position = state->Minimum;
        break;
    case TB_BOTTOM:
        position = state->Maximum;
        break;
    default:
        // An unknown code leaves without moving the thumb or sending anything, TB_ENDTRACK
        // included.
        return;
    }
    // SetPosition cuts off any overshoot: a page of 20 down from 95 makes 115, stored as 100. The
    // messages below are sent even when the thumb was already at the end.
    SetPosition(trackbar, position);
    SendScroll(trackbar, scrollCode);
    if (IsWindow(trackbar))
        SendScroll(trackbar, TB_ENDTRACK);
}

namespace {

// Left and up go towards the minimum, whichever way the trackbar lies.
bool KeyPressed(WindowHandle trackbar, WParam virtualKey, WParam) {
    // The trackbar's own keys answer true even when the thumb cannot move further.
    switch (virtualKey) {
    case VK_LEFT:
    case VK_UP:
        TrackbarStepByUser(trackbar, TB_LINEUP);
        return true;
    case VK_RIGHT:
    case VK_DOWN:
        TrackbarStepByUser(trackbar, TB_LINEDOWN);
        return true;
    case VK_HOME:
        TrackbarStepByUser(trackbar, TB_TOP);
        return true;
    case VK_END:
        TrackbarStepByUser(trackbar, TB_BOTTOM);
        return true;
    default:
        return false;
    }
}

} // namespace

WindowClass TrackbarWindowClass() {
    return WindowClass{
        .Name = std::string(TrackbarClass), .Proc = TrackbarProc, .KeyPressed = KeyPressed};
}

LResult TrackbarProc(WindowHandle window, Message message, WParam wParam, LParam lParam) {
    switch (message) {
    case WM_CREATE:
        EnsureControlState<TrackbarState>(window);
        return 0;
    case TBM_GETPOS: {
        TrackbarState* state = EnsureControlState<TrackbarState>(window);
        return state ? state->Position : 0;
    }
    case TBM_GETRANGEMIN: {
        TrackbarState* state = EnsureControlState<TrackbarState>(window);
        return state ? state->Minimum : 0;
    }
    case TBM_GETRANGEMAX: {
        TrackbarState* state = EnsureControlState<TrackbarState>(window);
        return state ? state->Maximum : 0;
    }
    case TBM_SETPOS:
        // A program's own setting tells nobody.
        SetPosition(window, static_cast<int>(lParam));
        return 0;
    case TBM_SETRANGE:
        // The minimum is in the low word and the maximum in the high word. The 16-bit signed casts
        // restore negative ends: 0xFFF6 is read as -10.
        SetRange(window, static_cast<std::int16_t>(LowWord(static_cast<std::uintptr_t>(lParam))),
                 static_cast<std::int16_t>(HighWord(static_cast<std::uintptr_t>(lParam))));
        return 0;
    case TBM_SETRANGEMIN: {
        TrackbarState* state = EnsureControlState<TrackbarState>(window);
        if (state)
            SetRange(window, static_cast<int>(lParam), state->Maximum);
        return 0;
    }
    case TBM_SETRANGEMAX: {
        TrackbarState* state = EnsureControlState<TrackbarState>(window);
        if (state)
            SetRange(window, state->Minimum, static_cast<int>(lParam));
        return 0;
    }
    case TBM_SETPAGESIZE: {
        TrackbarState* state = EnsureControlState<TrackbarState>(window);
        if (!state)
            return 0;
        // Answers the size in effect, so the first call on a range of 0 to 100 returns 20 and not
        // the stored -1.
        int previous = state->EffectivePageSize();
        // A negative size is raised to 0, so once a size has been set this message cannot bring
        // back the default fifth of the range.
        state->PageSize = std::max(0, static_cast<int>(lParam));
        return previous;
    }
    case TBM_GETPAGESIZE: {
        TrackbarState* state = EnsureControlState<TrackbarState>(window);
        return state ? state->EffectivePageSize() : 0;
    }
    case TBM_SETLINESIZE: {
        TrackbarState* state = EnsureControlState<TrackbarState>(window);
        if (!state)
            return 0;
        int previous = state->LineSize;
        // With a line size of 0 the arrow keys leave the thumb where it is but still send their
        // scroll messages.
        state->LineSize = std::max(0, static_cast<int>(lParam));
        return previous;
    }
    case TBM_GETLINESIZE: {
        TrackbarState* state = EnsureControlState<TrackbarState>(window);
        return state ? state->LineSize : 0;
    }
    case WM_LBUTTONDOWN:
        // Where on the channel the press landed is the backend's to work out.
        if (GetFocus() != window)
            SetFocus(window);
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
