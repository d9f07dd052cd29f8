// What a wave input hears, beyond the classic pitch tracker: the loudness of
// every block, the onsets, the beats and their tempo, and an accurate pitch,
// from aubio's onset, tempo and pitch trackers.
//
// Sizes, for 16384 samples a second: the onset and tempo trackers look at
// 512 samples (31 ms, enough for the attack of a drum) every 128 (7.8 ms,
// two capture blocks), so a beat is placed to within a few milliseconds; the
// pitch tracker looks at 1024 samples (62.5 ms, two periods of 32 Hz) every
// 256 (15.6 ms, 64 estimates a second).
//
// Threads. Step runs on the capture thread, once a block. Every tracker and
// buffer is made by the constructor, on the UI thread, and Step neither
// allocates, locks nor waits: it copies into fixed buffers and runs aubio's
// trackers, which work in the memory they were made with, a bounded amount
// of work a block. The results are atomics, written by Step and read by the
// frame.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

class WaveAnalysis {
  public:
    static constexpr int SampleRate = 16384;
    static constexpr std::size_t BeatHop = 128;
    static constexpr std::size_t BeatWindow = 512;
    static constexpr std::size_t PitchHop = 256;
    static constexpr std::size_t PitchWindow = 1024;
    // The level of a block of pure silence, in dBFS.
    static constexpr double SilenceDb = -120.0;

    WaveAnalysis();
    ~WaveAnalysis();
    WaveAnalysis(const WaveAnalysis&) = delete;
    WaveAnalysis& operator=(const WaveAnalysis&) = delete;

    // Capture thread: one block of unsigned 8-bit samples (128 is silence).
    void Step(const std::uint8_t* block, std::size_t count);
    // The level of a block in dBFS: 20 log10 of its RMS times the square
    // root of 2, so a sine whose peaks reach p of full scale reads
    // 20 log10 p; SilenceDb for pure silence.
    static double BlockLevelDb(const std::uint8_t* block, std::size_t count);

    // The last block's level in dBFS.
    std::atomic<double> LevelDb{SilenceDb};
    // The accurate pitch in Hz; no number (NaN) while the sound is silent
    // or has no clear pitch.
    std::atomic<double> Pitch;
    // Beats a minute, 0 while no steady beat is heard.
    std::atomic<double> Tempo{0.0};
    // Beats found since the start, and the sample at which the last one
    // fell (counted from the first sample analysed). The sample is stored
    // before the count. A beat is counted once the onsets near it are in,
    // about a tenth of a second after it sounded; it is placed at the onset.
    std::atomic<std::uint64_t> BeatCount{0};
    std::atomic<std::uint64_t> LastBeatSample{0};
    std::atomic<std::uint64_t> OnsetCount{0};
    // Samples analysed since the start.
    std::atomic<std::uint64_t> SamplesAnalysed{0};

  private:
    void BeatHopDone();
    void PitchHopDone();
    void SettleBeat();
    // The onset nearest to sample within reach samples, if there is one.
    bool NearestOnset(std::uint64_t sample, std::uint64_t reach, std::uint64_t& nearest) const;
    void PublishTempo(double roughPeriod);

    // aubio's trackers and their buffers (WaveAnalysis.cpp); owned.
    struct Trackers;
    std::unique_ptr<Trackers> Aubio;
    // Samples gathered towards the next hop of each tracker.
    std::size_t BeatFill = 0;
    std::size_t PitchFill = 0;
    std::uint64_t Samples = 0;
    // The latest onsets and beats, by sample, oldest overwritten first.
    static constexpr std::size_t Remembered = 16;
    std::array<std::uint64_t, Remembered> RecentOnsets{};
    std::size_t OnsetsHeld = 0;
    std::size_t NextOnset = 0;
    std::array<std::uint64_t, Remembered> RecentBeats{};
    // The beat the tracker gave last, waiting for the onsets near it.
    bool Pending = false;
    std::uint64_t PendingSample = 0;
    std::uint64_t PendingReach = 0;
    double PendingPeriod = 0;
    std::size_t BeatsHeld = 0;
    std::size_t NextBeat = 0;
};
