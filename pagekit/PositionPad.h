// The position pad: a sunken black frame on a page in which a drag with the
// left button sets two coordinates.
#pragma once

#include "platform/Types.h"

#include <optional>

struct PadPosition {
    // -1 at the pad's left edge, +1 at its right; not limited.
    double Horizontal = 0;
    // -1 at the pad's top edge, +1 at its bottom; not limited.
    double Vertical = 0;
};

// A left press on the page: when the cursor lies strictly inside the pad,
// capture the mouse to the page and send the page a mouse move at once, so
// the press itself moves the position. True when a drag started.
bool PadButtonDown(platform::WindowHandle page, int padId, platform::WParam wParam,
                   platform::LParam lParam);
// Where the cursor is relative to the pad while the page holds the capture;
// none without the capture.
std::optional<PadPosition> PadDragPosition(platform::WindowHandle page, int padId);
// The left button went up: the capture ends, whatever holds it.
void PadButtonUp();
