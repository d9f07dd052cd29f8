// The pitch tracker of a wave input: the last 1024 samples in 16 blocks of
// 64, and two running sums over them, from which each new block gives a new
// estimate of the sound's frequency in Hz.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

struct PitchTracker {
    static constexpr std::size_t HistoryBytes = 1024;
    static constexpr std::size_t BlockBytes = 64;

    PitchTracker() { Ring.fill(128); }

    // Puts a block of BlockBytes samples (a capture buffer's whole length,
    // whatever was recorded into it) in place of the oldest block of the
    // history and answers the new estimate. Blocks never straddle the end of
    // Ring. A history that is all silence (AmplitudeSum 0) has no pitch: the
    // answer is 0 Hz, never a NaN.
    double Step(const std::uint8_t* block);

    // The last 1024 samples; 128 is silence.
    std::array<std::uint8_t, HistoryBytes> Ring{};
    // Where the block written last starts.
    std::int16_t RingPosition = 0;
    // Sum of |sample - 128| over Ring.
    std::int32_t AmplitudeSum = 0;
    // Sum of |b[i] - b[i-1]| over the 63 inner pairs of each block of Ring.
    std::int32_t SlopeSum = 0;
};
