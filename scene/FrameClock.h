// The frame clock: how long the last frame took, and the progress of a preset
// transition, which the clock ends.
#pragma once

#include <cstdint>

// Clock reading at the end of the previous clock step, in milliseconds; set by
// static initialisation, so the first frame measures from program start.
extern std::uint32_t LastClock;
// Seconds of the last frame; every animation is scaled by it.
extern double FrameSeconds;
// Progress of the running preset transition, 0 to 1; 1 when none runs.
extern double TransitionProgress;
// A preset transition is running.
extern bool TransitionActive;

// How a preset transition mixes from the old values into the new ones.
enum class GlideCurveKind : std::uint8_t {
    // In step with the time: the mix is the progress.
    Linear,
    // Slow at both ends: a smoothstep of the progress, half way at half time.
    Smooth,
};
// The scene's glide: a preset transition lasts GlideSeconds of frame time
// (MinGlideSeconds to MaxGlideSeconds; 0 jumps in one frame) along GlideCurve.
// Saved with the scene; 1 s Linear by default.
inline constexpr double MinGlideSeconds = 0.0;
inline constexpr double MaxGlideSeconds = 10.0;
extern double GlideSeconds;
extern GlideCurveKind GlideCurve;

// The share of the new values in the mix at the transition's progress,
// along GlideCurve: 0 at the start, 1 at the end.
double TransitionMix();

// Measures the frame, then advances and ends a running transition; a frame
// of GlideSeconds carries a transition from start to end. Runs once
// at the start of every frame.
void AdvanceFrameClock();
// The same step for a frame of exactly that many seconds, whatever the clock
// says: frames rendered offline, one after another at a fixed rate.
void AdvanceFrameClockBy(double seconds);
