#include "scene/FrameClock.h"

#include "platform/Clock.h"

void AdvanceFrameClock() {
    const std::uint32_t now = platform::ClockMilliseconds();
    // Unsigned difference, so a wrap of the 32-bit clock still measures right.
    FrameSeconds = static_cast<double>(now - LastClock) * 0.001;
    // A second reading, not now: the time spent here belongs to the next frame.
    LastClock = platform::ClockMilliseconds();
    AdvanceFrameClockBy(FrameSeconds);
}

void AdvanceFrameClockBy(double seconds) {
    FrameSeconds = seconds;
    // The frame that brought the progress to 1 has already stepped every object
    // with it; only the next frame ends the transition.
    if (TransitionProgress == 1.0)
        TransitionActive = false;
    if (!TransitionActive)
        return;
    // A glide of 0 s ends in the first frame, whatever the frame lasted.
    if (TransitionProgress < 1.0)
        TransitionProgress += GlideSeconds > 0.0 ? FrameSeconds / GlideSeconds : 1.0;
    if (TransitionProgress > 1.0)
        TransitionProgress = 1.0;
}

double TransitionMix() {
    const double p = TransitionProgress;
    if (GlideCurve == GlideCurveKind::Smooth)
        return p * p * (3.0 - 2.0 * p);
    return p;
}
