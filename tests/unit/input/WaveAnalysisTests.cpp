// The analysis of a wave input fed block by block as the capture feeds it:
// the level of tones, the accurate pitch of tones and of sound without one,
// and the beats and tempo of click tracks.
#include "input/WaveAnalysis.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using testsupport::CaptureRate;

constexpr std::size_t Block = 64;

// Feeds the sound in capture blocks, calling after(analysis, seconds) after each.
template <typename After>
void Feed(WaveAnalysis& analysis, const std::vector<std::uint8_t>& sound, After after) {
    for (std::size_t at = 0; at + Block <= sound.size(); at += Block) {
        analysis.Step(&sound[at], Block);
        after(analysis, double(at + Block) / CaptureRate);
    }
}
void Feed(WaveAnalysis& analysis, const std::vector<std::uint8_t>& sound) {
    Feed(analysis, sound, [](WaveAnalysis&, double) {});
}

struct LevelCase {
    double Hz;
    double Dbfs;
};

class LevelOfTones : public ::testing::TestWithParam<LevelCase> {};

// 512 Hz fills a block with two whole periods; 440 Hz does not, and its
// blocks' levels still lie within a dB of the tone's.
TEST_P(LevelOfTones, ABlocksLevelIsTheTonesPeakInDbfs) {
    WaveAnalysis analysis;
    double lowest = 0, highest = -200;
    Feed(analysis, testsupport::Tone(GetParam().Hz, GetParam().Dbfs, 0.5),
         [&](WaveAnalysis& a, double) {
             lowest = std::min(lowest, a.LevelDb.load());
             highest = std::max(highest, a.LevelDb.load());
         });
    EXPECT_NEAR(lowest, GetParam().Dbfs, 1.0);
    EXPECT_NEAR(highest, GetParam().Dbfs, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelOfTones,
                         ::testing::Values(LevelCase{512, -6}, LevelCase{512, -30},
                                           LevelCase{440, -6}, LevelCase{440, -30},
                                           LevelCase{512, 0}));

TEST(WaveAnalysis, SilenceIsBelowEveryLevelATestCanAsk) {
    WaveAnalysis analysis;
    Feed(analysis, testsupport::Tone(512, -6, 0.1));
    Feed(analysis, std::vector<std::uint8_t>(Block, 128));
    EXPECT_EQ(analysis.LevelDb.load(), WaveAnalysis::SilenceDb);
}

TEST(WaveAnalysis, AccuratePitchOfTonesIsWithinOnePercent) {
    for (double hz : {110.0, 440.0, 1000.0, 2500.0}) {
        WaveAnalysis analysis;
        Feed(analysis, testsupport::Tone(hz, -12, 0.5));
        EXPECT_NEAR(analysis.Pitch.load(), hz, hz * 0.01) << hz << " Hz";
    }
}

TEST(WaveAnalysis, SoundWithoutAPitchGivesNoEstimate) {
    WaveAnalysis analysis;
    Feed(analysis, testsupport::Tone(440, -12, 0.5));
    ASSERT_FALSE(std::isnan(analysis.Pitch.load()));
    // Every estimate over the noise is none, and so is silence's.
    int estimates = 0;
    Feed(analysis, testsupport::Noise(1.0), [&](WaveAnalysis& a, double seconds) {
        if (seconds > 0.1 && !std::isnan(a.Pitch.load()))
            ++estimates;
    });
    EXPECT_EQ(estimates, 0);
    Feed(analysis, std::vector<std::uint8_t>(CaptureRate / 2, 128));
    EXPECT_TRUE(std::isnan(analysis.Pitch.load()));
}

class ClickTrack : public ::testing::TestWithParam<double> {};

// Within 8 s the tempo is found to a beat a minute, and from then on every
// beat reported falls within 30 ms of a click.
TEST_P(ClickTrack, GivesItsTempoAndBeatsAtTheClicks) {
    const double bpm = GetParam();
    const double period = 60.0 / bpm;
    WaveAnalysis analysis;
    double foundAt = -1;
    std::uint64_t beatsSeen = 0;
    double worstOffset = 0;
    int beatsChecked = 0;
    Feed(analysis, testsupport::Clicks(bpm, 16), [&](WaveAnalysis& a, double seconds) {
        if (foundAt < 0 && std::abs(a.Tempo.load() - bpm) <= 1)
            foundAt = seconds;
        const std::uint64_t count = a.BeatCount.load();
        if (count == beatsSeen)
            return;
        beatsSeen = count;
        if (seconds < 8)
            return;
        const double beat = double(a.LastBeatSample.load()) / CaptureRate;
        const double offset = std::abs(beat - std::round(beat / period) * period);
        worstOffset = std::max(worstOffset, offset);
        ++beatsChecked;
    });
    EXPECT_GE(foundAt, 0) << "no tempo found";
    EXPECT_LE(foundAt, 8.0);
    EXPECT_NEAR(analysis.Tempo.load(), bpm, 1.0);
    EXPECT_GT(beatsChecked, int(6 / period));
    EXPECT_LE(worstOffset, 0.030);
}

INSTANTIATE_TEST_SUITE_P(Tempi, ClickTrack, ::testing::Values(90.0, 120.0, 140.0));

TEST(WaveAnalysis, SilenceFindsNoBeat) {
    WaveAnalysis analysis;
    Feed(analysis, std::vector<std::uint8_t>(CaptureRate * 6, 128));
    EXPECT_EQ(analysis.BeatCount.load(), 0u);
    EXPECT_EQ(analysis.Tempo.load(), 0.0);
    EXPECT_EQ(analysis.SamplesAnalysed.load(), std::uint64_t(CaptureRate * 6 / Block * Block));
}

} // namespace
