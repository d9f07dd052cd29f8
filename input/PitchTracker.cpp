#include "input/PitchTracker.h"

#include <cstdlib>
#include <cstring>

namespace {

// Estimates from input that varies less than this (a slope sum below 256)
// are damped by the square of how little it varies.
constexpr double DampingScale = 0.00390625;
constexpr double EstimateScale = 3216.990208;

} // namespace

double PitchTracker::Step(const std::uint8_t* block) {
    constexpr std::size_t n = BlockBytes;
    const std::size_t p = (static_cast<std::size_t>(RingPosition) + n) % HistoryBytes;
    RingPosition = static_cast<std::int16_t>(p);

    auto takeOut = [&](int sign) {
        AmplitudeSum += sign * std::abs(Ring[p] - 128);
        for (std::size_t i = p + 1; i < p + n; ++i) {
            SlopeSum += sign * std::abs(Ring[i] - Ring[i - 1]);
            AmplitudeSum += sign * std::abs(Ring[i] - 128);
        }
    };
    takeOut(-1);
    std::memcpy(&Ring[p], block, n);
    takeOut(+1);

    if (AmplitudeSum == 0)
        return 0.0;
    const double a = AmplitudeSum;
    const double d = SlopeSum;
    const double x = d * DampingScale >= 1 ? d : d * d * DampingScale;
    return x / a * EstimateScale;
}
