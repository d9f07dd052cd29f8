#include "input/WaveAnalysis.h"

#include <aubio/aubio.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// aubio calls a hop silent below its silence threshold and then reports no
// onset or beat in it. Capture of 8-bit sound gives exact zeros between the
// notes, which are far below any threshold; this offset, at -120 dBFS, keeps
// them above the threshold set here, so a beat that falls between two clicks
// is still reported.
constexpr smpl_t QuietOffset = 1e-6f;
constexpr smpl_t SilenceThresholdDb = -130.0f;
// Onsets closer together than this are one onset.
constexpr smpl_t MinimumOnsetGapSeconds = 0.05f;
// The pitch tracker's own measure of how clear the pitch is (1 for a pure
// tone); below it the sound has no pitch.
constexpr smpl_t PitchConfidence = 0.8f;
// Tempi the beat tracker reports outside these are dropped.
constexpr double SlowestTempo = 30.0;
constexpr double FastestTempo = 300.0;
// Beats needed before a tempo is reported.
constexpr std::size_t BeatsForTempo = 4;

} // namespace

struct WaveAnalysis::Trackers {
    aubio_onset_t* Onsets = nullptr;
    aubio_tempo_t* Beats = nullptr;
    aubio_pitch_t* Pitches = nullptr;
    fvec_t* BeatInput = nullptr;
    fvec_t* PitchInput = nullptr;
    fvec_t* OnsetOutput = nullptr;
    fvec_t* BeatOutput = nullptr;
    fvec_t* PitchOutput = nullptr;

    Trackers() {
        Onsets = new_aubio_onset("default", BeatWindow, BeatHop, SampleRate);
        Beats = new_aubio_tempo("default", BeatWindow, BeatHop, SampleRate);
        Pitches = new_aubio_pitch("yinfast", PitchWindow, PitchHop, SampleRate);
        BeatInput = new_fvec(BeatHop);
        PitchInput = new_fvec(PitchHop);
        OnsetOutput = new_fvec(1);
        BeatOutput = new_fvec(2);
        PitchOutput = new_fvec(1);
        if (Onsets) {
            aubio_onset_set_silence(Onsets, SilenceThresholdDb);
            aubio_onset_set_minioi_s(Onsets, MinimumOnsetGapSeconds);
        }
        if (Beats)
            aubio_tempo_set_silence(Beats, SilenceThresholdDb);
        if (Pitches) {
            aubio_pitch_set_unit(Pitches, "Hz");
            aubio_pitch_set_silence(Pitches, -70.0f);
        }
    }
    ~Trackers() {
        if (Onsets)
            del_aubio_onset(Onsets);
        if (Beats)
            del_aubio_tempo(Beats);
        if (Pitches)
            del_aubio_pitch(Pitches);
        for (fvec_t* vector : {BeatInput, PitchInput, OnsetOutput, BeatOutput, PitchOutput})
            if (vector)
                del_fvec(vector);
    }
    Trackers(const Trackers&) = delete;
    Trackers& operator=(const Trackers&) = delete;
    bool Made() const {
        return Onsets && Beats && Pitches && BeatInput && PitchInput && OnsetOutput && BeatOutput &&
               PitchOutput;
    }
};

WaveAnalysis::WaveAnalysis()
    : Pitch(std::numeric_limits<double>::quiet_NaN()), Aubio(std::make_unique<Trackers>()) {}

WaveAnalysis::~WaveAnalysis() = default;

double WaveAnalysis::BlockLevelDb(const std::uint8_t* block, std::size_t count) {
    std::uint32_t sumOfSquares = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const int sample = int(block[i]) - 128;
        sumOfSquares += std::uint32_t(sample * sample);
    }
    if (sumOfSquares == 0 || count == 0)
        return SilenceDb;
    const double meanSquare = double(sumOfSquares) / double(count) / (128.0 * 128.0);
    return std::max(SilenceDb, 10.0 * std::log10(2.0 * meanSquare));
}

void WaveAnalysis::Step(const std::uint8_t* block, std::size_t count) {
    LevelDb.store(BlockLevelDb(block, count), std::memory_order_relaxed);
    if (!Aubio->Made())
        return;
    for (std::size_t i = 0; i < count; ++i) {
        const smpl_t sample = smpl_t(int(block[i]) - 128) / 128.0f + QuietOffset;
        Aubio->BeatInput->data[BeatFill++] = sample;
        Aubio->PitchInput->data[PitchFill++] = sample;
        ++Samples;
        if (BeatFill == BeatHop) {
            BeatFill = 0;
            BeatHopDone();
        }
        if (PitchFill == PitchHop) {
            PitchFill = 0;
            PitchHopDone();
        }
    }
    SamplesAnalysed.store(Samples, std::memory_order_release);
}

void WaveAnalysis::BeatHopDone() {
    aubio_onset_do(Aubio->Onsets, Aubio->BeatInput, Aubio->OnsetOutput);
    if (Aubio->OnsetOutput->data[0] != 0) {
        RecentOnsets[NextOnset] = aubio_onset_get_last(Aubio->Onsets);
        NextOnset = (NextOnset + 1) % Remembered;
        OnsetsHeld = std::min(OnsetsHeld + 1, Remembered);
        OnsetCount.fetch_add(1, std::memory_order_relaxed);
    }
    // An onset is reported some way after it sounds, so a beat is settled
    // once every onset within its reach has had the time to be reported.
    const std::uint64_t onsetDelay = aubio_onset_get_delay(Aubio->Onsets);
    if (Pending && Samples >= PendingSample + PendingReach + onsetDelay + BeatHop)
        SettleBeat();
    aubio_tempo_do(Aubio->Beats, Aubio->BeatInput, Aubio->BeatOutput);
    if (Aubio->BeatOutput->data[0] == 0)
        return;
    if (Pending)
        SettleBeat();
    // The tracker predicts its beats from its period, which may run a little
    // fast or slow; the onset heard nearest to the beat, within an eighth of
    // a beat, places it where the sound has it.
    PendingPeriod = aubio_tempo_get_period(Aubio->Beats);
    if (PendingPeriod <= 0)
        return;
    Pending = true;
    PendingSample = aubio_tempo_get_last(Aubio->Beats);
    PendingReach = std::uint64_t(PendingPeriod / 8);
}

// A beat with no onset within its reach is not heard (the tracker goes on
// predicting beats through silence): it is dropped.
void WaveAnalysis::SettleBeat() {
    Pending = false;
    std::uint64_t beat = 0;
    if (!NearestOnset(PendingSample, PendingReach, beat))
        return;
    if (BeatsHeld > 0 && beat <= RecentBeats[(NextBeat + Remembered - 1) % Remembered])
        return; // the same onset again
    RecentBeats[NextBeat] = beat;
    NextBeat = (NextBeat + 1) % Remembered;
    BeatsHeld = std::min(BeatsHeld + 1, Remembered);
    PublishTempo(PendingPeriod);
    LastBeatSample.store(beat, std::memory_order_relaxed);
    BeatCount.fetch_add(1, std::memory_order_release);
}

bool WaveAnalysis::NearestOnset(std::uint64_t sample, std::uint64_t reach,
                                std::uint64_t& nearest) const {
    std::uint64_t distance = reach + 1;
    for (std::size_t i = 0; i < OnsetsHeld; ++i) {
        const std::uint64_t onset = RecentOnsets[i];
        const std::uint64_t gap = onset > sample ? onset - sample : sample - onset;
        if (gap < distance) {
            distance = gap;
            nearest = onset;
        }
    }
    return distance <= reach;
}

// The tempo from the beats held: the time from the oldest to the newest over
// the number of beats between them, counted in the tracker's own period, so
// that a beat it missed does not halve the tempo and the period's own
// rounding does not carry into the tempo.
void WaveAnalysis::PublishTempo(double roughPeriod) {
    if (BeatsHeld < BeatsForTempo || roughPeriod <= 0)
        return;
    const std::uint64_t newest = RecentBeats[(NextBeat + Remembered - 1) % Remembered];
    const std::uint64_t oldest = RecentBeats[(NextBeat + Remembered - BeatsHeld) % Remembered];
    const double span = double(newest - oldest);
    const double beats = std::round(span / roughPeriod);
    if (beats < 1)
        return;
    const double tempo = 60.0 * SampleRate * beats / span;
    if (tempo < SlowestTempo || tempo > FastestTempo)
        return;
    Tempo.store(tempo, std::memory_order_relaxed);
}

void WaveAnalysis::PitchHopDone() {
    aubio_pitch_do(Aubio->Pitches, Aubio->PitchInput, Aubio->PitchOutput);
    const double hz = Aubio->PitchOutput->data[0];
    const bool clear = hz > 0 && aubio_pitch_get_confidence(Aubio->Pitches) >= PitchConfidence;
    Pitch.store(clear ? hz : std::numeric_limits<double>::quiet_NaN(), std::memory_order_relaxed);
}
