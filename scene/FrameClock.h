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

// Measures the frame, then advances and ends a running transition. Runs once
// at the start of every frame.
void AdvanceFrameClock();
// The same step for a frame of exactly that many seconds, whatever the clock
// says: frames rendered offline, one after another at a fixed rate.
void AdvanceFrameClockBy(double seconds);
