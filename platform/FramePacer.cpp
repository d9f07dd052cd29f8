#include "platform/FramePacer.h"

namespace platform::detail {

double FramePacer::WaitBeforePaint(double now, double interval) const {
    if (interval <= 0 || !Started || now >= NextPaint)
        return 0;
    return NextPaint - now;
}

void FramePacer::PaintStarted(double now, double interval) {
    if (interval <= 0) {
        Started = false;
        return;
    }
    if (!Started || now - NextPaint > interval)
        NextPaint = now;
    NextPaint += interval;
    Started = true;
}

void FramePacer::Swapped(double seconds, double interval) {
    if (interval > 0 && seconds >= WaitingShare * interval)
        SwapsSinceWaiting = 0;
    else if (SwapsSinceWaiting < SwapsRemembered)
        ++SwapsSinceWaiting;
}

bool FramePacer::SwapSeenWaiting() const {
    return SwapsSinceWaiting < SwapsRemembered;
}

} // namespace platform::detail
