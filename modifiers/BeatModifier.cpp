#include "modifiers/BeatModifier.h"

#include "input/WaveAnalysis.h"
#include "input/WaveInputDevice.h"
#include "modifiers/ModifierTarget.h"
#include "platform/Dialog.h"
#include "platform/Messages.h"
#include "resources/BeatPageTemplate.h"
#include "scene/Effect.h"
#include "scene/FrameClock.h"
#include "scene/Presets.h"
#include "scene/Surface.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The phase runs over four beats, the longest division, so that every
// division's cycles start on whole beats.
constexpr double PhaseBeats = 4.0;
constexpr std::uint32_t ClocksPerBeat = 24;
constexpr std::uint32_t PhaseClocks = ClocksPerBeat * 4;
// MIDI real-time messages.
constexpr std::uint32_t ClockStatus = 0xF8;
constexpr std::uint32_t StartStatus = 0xFA;
constexpr std::uint32_t ContinueStatus = 0xFB;
constexpr std::uint32_t StopStatus = 0xFC;
// Taps further apart than this (slower than the slowest tempo) start a new
// series.
constexpr std::uint32_t TapSeriesGapMs = 2000;
constexpr double TwoPi = 6.283185307179586;

double WrapPhase(double phase) {
    if (!std::isfinite(phase))
        return 0.0;
    double wrapped = std::fmod(phase, PhaseBeats);
    if (wrapped < 0)
        wrapped += PhaseBeats;
    return wrapped >= PhaseBeats ? 0.0 : wrapped;
}

bool InRange(double tempo) {
    return tempo >= SlowestBeatTempo && tempo <= FastestBeatTempo;
}

} // namespace

BeatModifier::BeatModifier() {
    PageTemplateId = beatpage::TemplateId;
    CreateValueArrays(BeatParameterCount);
    CurrentValues[BeatLowParam] = 0.0;
    CurrentValues[BeatHighParam] = 1.0;
    CurrentValues[BeatDecay] = 0.1;
    BeginTransition(CurrentPresetId);
}

BeatModifier::~BeatModifier() {
    AttachListener(this, nullptr);
}

const char* BeatModifier::ParameterName(std::uint8_t index) const {
    switch (index) {
    case BeatLowParam:
        return "Low Param";
    case BeatHighParam:
        return "High Param";
    case BeatDecay:
        return "Decay";
    case 255:
        return "Beat";
    default:
        return nullptr;
    }
}

void BeatModifier::OnMidiMessage(platform::MidiInputHandle, platform::Message kind,
                                 MidiInputDevice*, std::uint32_t first, std::uint32_t second) {
    if (kind != platform::MIM_DATA)
        return;
    switch (first & 0xFF) {
    case ClockStatus:
        if (!ClockRunning)
            return;
        // The first clock after a start is the first beat's.
        Clocks = StartPending ? 0 : (Clocks + 1) % PhaseClocks;
        StartPending = false;
        ClockArrived = true;
        ClockTimes[NextClockTime] = second;
        NextClockTime = (NextClockTime + 1) % ClockTimesHeld;
        ClockTimesCount = std::min(ClockTimesCount + 1, ClockTimesHeld);
        // A beat of clocks at least for a first tempo, two to change one,
        // so that the stamps' own steps (a driver's cycle) barely show; until
        // then the last tempo holds, through a stop and a start too.
        if (ClockTimesCount > (Tempo > 0 ? 2 * ClocksPerBeat : ClocksPerBeat)) {
            const std::uint32_t newest = second;
            const std::uint32_t oldest =
                ClockTimes[(NextClockTime + ClockTimesHeld - ClockTimesCount) % ClockTimesHeld];
            if (newest > oldest) {
                const double tempo = 60000.0 * double(ClockTimesCount - 1) /
                                     (double(ClocksPerBeat) * double(newest - oldest));
                if (InRange(tempo))
                    Tempo = tempo;
            }
        }
        return;
    case StartStatus:
        ClockRunning = true;
        StartPending = true;
        ClockTimesCount = 0;
        if (Source == BeatSource::Midi)
            Phase = 0;
        return;
    case ContinueStatus:
        ClockRunning = true;
        // The pause between stop and continue is no clock interval.
        ClockTimesCount = 0;
        return;
    case StopStatus:
        ClockRunning = false;
        return;
    default:
        return;
    }
}

void BeatModifier::Tap(std::uint32_t milliseconds) {
    if (Source != BeatSource::Tap)
        return;
    if (TapCount > 0 && milliseconds - Taps[TapCount - 1] > TapSeriesGapMs)
        TapCount = 0;
    if (TapCount == TapsHeld) {
        std::rotate(Taps.begin(), Taps.begin() + 1, Taps.end());
        --TapCount;
    }
    Taps[TapCount++] = milliseconds;
    if (TapCount >= 2 && Taps[TapCount - 1] > Taps[0]) {
        const double tempo = 60000.0 * double(TapCount - 1) / double(Taps[TapCount - 1] - Taps[0]);
        if (InRange(tempo))
            Tempo = tempo;
    }
    // A tap is a beat: the phase moves to the nearest whole one.
    Phase = WrapPhase(std::floor(Phase + 0.5));
}

void BeatModifier::FollowWave() {
    // An input that no longer exists is forgotten; the phase then holds.
    WaveInputDevice* record = FindWaveInput(Input);
    Input = record;
    if (!record)
        return;
    const WaveAnalysis& analysis = record->Analysis;
    if (const double tempo = analysis.Tempo.load(); InRange(tempo))
        Tempo = tempo;
    const std::uint64_t beats = analysis.BeatCount.load(std::memory_order_acquire);
    const std::uint64_t beatSample = analysis.LastBeatSample.load(std::memory_order_relaxed);
    const std::uint64_t samples = analysis.SamplesAnalysed.load(std::memory_order_acquire);
    // Sound that stops coming (an input stopped or gone) holds the phase.
    const bool heard = samples != SeenSamples;
    SeenSamples = samples;
    if (Tempo <= 0)
        return;
    if (beats != SeenBeats && samples >= beatSample) {
        SeenBeats = beats;
        // The beat heard last is a whole beat: the phase is that beat plus
        // the time since it, counted to the nearest beat from where the
        // phase had it.
        const double since = double(samples - beatSample) / WaveAnalysis::SampleRate * Tempo / 60;
        Phase = WrapPhase(std::round(Phase - since) + since);
        return;
    }
    SeenBeats = beats;
    if (heard)
        Phase = WrapPhase(Phase + FrameSeconds * Tempo / 60);
}

void BeatModifier::FollowClock() {
    if (ClockArrived) {
        Phase = double(Clocks) / ClocksPerBeat;
        return;
    }
    if (!ClockRunning || StartPending || Tempo <= 0)
        return;
    // Between two clocks the phase runs at the tempo, but never past the
    // next clock: a clock that stops holds it there.
    const double next = double(Clocks + 1) / ClocksPerBeat;
    const double unwrapped = Phase < double(Clocks) / ClocksPerBeat ? Phase + PhaseBeats : Phase;
    Phase = WrapPhase(std::min(unwrapped + FrameSeconds * Tempo / 60, next));
}

double BeatModifier::ShapeValue() const {
    if (Tempo <= 0)
        return 0.0;
    const double division = Divisions[std::min<int>(DivisionIndex, DivisionCount - 1)];
    const double cycles = Phase / division;
    const double within = cycles - std::floor(cycles);
    switch (Shape) {
    case BeatShape::Ramp:
        return within;
    case BeatShape::Swing:
        return (1 + std::cos(within * TwoPi)) / 2;
    case BeatShape::Pulse:
    default: {
        const double seconds = within * division * 60 / Tempo;
        const double decay = CurrentValues[BeatDecay];
        if (!(decay > 0))
            return seconds == 0 ? 1.0 : 0.0;
        return std::max(0.0, 1 - seconds / decay);
    }
    }
}

double BeatModifier::Output() const {
    const double low = CurrentValues[BeatLowParam];
    if (Tempo <= 0)
        return low;
    return low + (CurrentValues[BeatHighParam] - low) * ShapeValue();
}

void BeatModifier::ShowTempo() {
    if (!PageWindow || Tempo == ShownTempo)
        return;
    ShownTempo = Tempo;
    char text[32] = "No tempo";
    if (Tempo > 0)
        std::snprintf(text, sizeof text, "%.1f BPM", Tempo);
    platform::SetDialogItemText(PageWindow, beatpage::TempoText, text);
}

int BeatModifier::Apply(ParameterSet& effectParameters) {
    StepRunningTransition(*this, *this);
    // The clocks are taken whatever the source, so the queue never fills
    // and a switch to the clock finds it as it is.
    ClockArrived = false;
    DeliverMidiMessages();
    switch (Source) {
    case BeatSource::Wave:
        FollowWave();
        break;
    case BeatSource::Midi:
        FollowClock();
        break;
    case BeatSource::Tap:
        if (Tempo > 0)
            Phase = WrapPhase(Phase + FrameSeconds * Tempo / 60);
        break;
    }
    ShowTempo();
    AddToTargetParameter(effectParameters, TargetParameter, Output());
    return 1;
}

void TapEveryBeat(std::uint32_t milliseconds) {
    for (Surface* surface = SurfaceList; surface; surface = surface->Next)
        for (Effect* effect = surface->Effects; effect; effect = effect->Next)
            for (Modifier* modifier = effect->Modifiers; modifier; modifier = modifier->Next)
                if (auto* beat = dynamic_cast<BeatModifier*>(modifier))
                    beat->Tap(milliseconds);
}
