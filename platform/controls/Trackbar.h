// The trackbar control ("msctls_trackbar32"), horizontal or (TBS_VERT)
// vertical. On a vertical trackbar the minimum is at the top.
#pragma once

#include "platform/WindowSystem.h"

namespace platform::detail {

// Read-only for backends.
struct TrackbarState : ControlState {
    int Minimum = 0;
    int Maximum = 100;
    int Position = 0;
    int LineSize = 1;
    // Negative: a fifth of the range, as it is until TBM_SETPAGESIZE.
    int PageSize = -1;
    // The user is dragging the thumb.
    bool Tracking = false;

    int EffectivePageSize() const;
    int Clamp(int position) const;
};

// The procedure also names the class: a window whose procedure it is, is a
// trackbar.
LResult TrackbarProc(WindowHandle window, Message message, WParam wParam, LParam lParam);
// The class, whose arrow keys step a line and Home and End go to the ends.
WindowClass TrackbarWindowClass();

// The user's actions (the caller has checked that the trackbar takes input):
// the thumb moves to position in `steps` equal moves with one TB_THUMBTRACK
// each, then TB_THUMBPOSITION and TB_ENDTRACK; or one line / page / end step
// followed by TB_ENDTRACK.
void TrackbarDragByUser(WindowHandle trackbar, int position, int steps);
void TrackbarStepByUser(WindowHandle trackbar, WParam scrollCode);

} // namespace platform::detail
