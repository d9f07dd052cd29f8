// The pitch tracker's step: the two running sums, the damping of nearly flat
// input and the estimate, fed 16 blocks so the whole history is the pattern.
#include "input/PitchTracker.h"

#include <gtest/gtest.h>

#include <ostream>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>

namespace {

using Block = std::array<std::uint8_t, PitchTracker::BlockBytes>;

Block MakeBlock(const std::function<std::uint8_t(std::size_t)>& sample) {
    Block block{};
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = sample(i);
    return block;
}

struct HistoryCase {
    const char* Name;
    std::function<std::uint8_t(std::size_t block, std::size_t i)> Sample;
    std::int32_t AmplitudeSum;
    std::int32_t SlopeSum;
    double Estimate;
};
// Test names and messages show the case by its name.
void PrintTo(const HistoryCase& c, std::ostream* os) {
    *os << c.Name;
}

class TrackerHistory : public ::testing::TestWithParam<HistoryCase> {};

TEST_P(TrackerHistory, SixteenBlocksGiveTheSumsAndTheEstimate) {
    const HistoryCase& c = GetParam();
    PitchTracker tracker;
    double estimate = -1;
    for (std::size_t b = 0; b < 16; ++b) {
        const Block block = MakeBlock([&](std::size_t i) { return c.Sample(b, i); });
        estimate = tracker.Step(block.data());
    }
    EXPECT_EQ(tracker.AmplitudeSum, c.AmplitudeSum);
    EXPECT_EQ(tracker.SlopeSum, c.SlopeSum);
    EXPECT_TRUE(std::isfinite(estimate));
    EXPECT_NEAR(estimate, c.Estimate, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TrackerHistory,
    ::testing::Values(
        HistoryCase{"Alternating120And136",
                    [](std::size_t, std::size_t i) { return std::uint8_t(i % 2 ? 136 : 120); },
                    1024 * 8, 16 * 63 * 16, 6333.449472},
        // Above the damping threshold loudness does not count.
        HistoryCase{"Alternating127And129",
                    [](std::size_t, std::size_t i) { return std::uint8_t(i % 2 ? 129 : 127); },
                    1024, 2016, 6333.449472},
        // One jump of 32 inside each block; the jump between blocks is not counted.
        HistoryCase{"HalfBlocks144Then112",
                    [](std::size_t, std::size_t i) { return std::uint8_t(i < 32 ? 144 : 112); },
                    16384, 512, 100.530944},
        HistoryCase{"Flat130", [](std::size_t, std::size_t) { return std::uint8_t(130); }, 2048, 0,
                    0.0},
        // Below the threshold the slope sum counts squared: X = 100 * 100 / 256.
        HistoryCase{
            "OnePulseIsDamped",
            [](std::size_t b, std::size_t i) { return std::uint8_t(b == 5 && i < 32 ? 228 : 128); },
            3200, 100, 39.0625 / 3200 * 3216.990208},
        // A slope sum of 384 lies just above the threshold: X is the sum
        // itself, where the square would give 576.
        HistoryCase{"TwoJumpsPassTheThreshold",
                    [](std::size_t b, std::size_t i) {
                        return std::uint8_t(b >= 2 ? 128 : i < 32 ? 224 : 32);
                    },
                    2 * 64 * 96, 384, 384.0 / (2 * 64 * 96) * 3216.990208},
        // Silence has no pitch: 0, never a NaN that would read as a number.
        HistoryCase{"AllSilence", [](std::size_t, std::size_t) { return std::uint8_t(128); }, 0, 0,
                    0.0}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(PitchTracker, FirstBlockLandsAtSixtyFourAndTheSixteenthAtZero) {
    PitchTracker tracker;
    const Block loud = MakeBlock([](std::size_t) { return std::uint8_t(200); });
    tracker.Step(loud.data());
    EXPECT_EQ(tracker.RingPosition, 64);
    EXPECT_EQ(tracker.Ring[63], 128);
    EXPECT_EQ(tracker.Ring[64], 200);
    EXPECT_EQ(tracker.Ring[127], 200);
    EXPECT_EQ(tracker.Ring[128], 128);
    for (int i = 1; i < 16; ++i)
        tracker.Step(loud.data());
    EXPECT_EQ(tracker.RingPosition, 0);
    EXPECT_EQ(tracker.Ring[0], 200);
}

// The sums follow the history as blocks are replaced, never drifting: a
// loud block taken out again leaves them as silence left them.
TEST(PitchTracker, ReplacedBlocksLeaveTheSums) {
    PitchTracker tracker;
    const Block noisy = MakeBlock([](std::size_t i) { return std::uint8_t((i * 37) % 251); });
    const Block flat = MakeBlock([](std::size_t) { return std::uint8_t(128); });
    tracker.Step(noisy.data());
    EXPECT_GT(tracker.SlopeSum, 0);
    for (int i = 0; i < 16; ++i)
        tracker.Step(flat.data());
    EXPECT_EQ(tracker.AmplitudeSum, 0);
    EXPECT_EQ(tracker.SlopeSum, 0);
}

} // namespace
