/*
 * Tracks when a window's next held paint is due and whether its unheld paints still keep the
 * display's pace. PaintStarted moves both on, WaitBeforePaint reads the due time without changing
 * it, and Swapped restores trust that PaintStarted withdrew.
 */
#include "platform/FramePacer.h"

#include <algorithm>

namespace platform::detail {

double FramePacer::WaitBeforePaint(double now, double interval) const {
    if (interval <= 0 || !Started || now >= NextPaint)
        return 0;
    return NextPaint - now;
}

void FramePacer::PaintStarted(double now, double interval, double refresh) {
    if (interval > 0) {
        // With interval 0.010 and a paint due at 1.000, a start at 1.004 makes the next due at
        // 1.010; a start at 1.015 makes it 1.025.
        if (!Started || now - NextPaint > interval)
            NextPaint = now;
        NextPaint += interval;
        Started = true;
        SpacingCount = 0;
    } else {
        Started = false;
        // Unheld paints of a trusted display: do they come at its pace?
        if (Trusted && LastStart >= 0 && refresh > 0) {
            Spacings[static_cast<std::size_t>(SpacingCount++)] = now - LastStart;
            if (SpacingCount == PaintsJudged) {
                auto middle = Spacings.begin() + PaintsJudged / 2;
                std::nth_element(Spacings.begin(), middle, Spacings.end());
                Trusted = *middle >= TrustedShare * refresh;
                SpacingCount = 0;
            }
        }
    }
    LastStart = now;
}

void FramePacer::Swapped(double seconds, double refresh) {
    if (!Trusted && refresh > 0 && seconds >= WaitingShare * refresh) {
        Trusted = true;
        SpacingCount = 0;
    }
}

} // namespace platform::detail
