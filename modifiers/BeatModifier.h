// Lets the beat of the music drive one parameter of its effect. Its phase
// runs at a tempo taken from one of three sources: the beat tracker of a
// wave input, the clock of a MIDI input (24 clocks a quarter note, with
// start, stop and continue), or the user's taps (the page's "Tap" button
// and the T key in the view). Over each Division of beats it gives a pulse
// at the start that decays over Decay seconds, a ramp from 0 to 1, or a
// cosine swing from 1 down and back, mapped onto Low Param and High Param.
// Without a tempo it adds Low Param. Its values are parameters, so presets
// store them; the source, the division and the shape are settings.
//
// Threads. MIDI clocks reach the listener's queue on the MIDI input's
// thread and are taken on the UI thread at the start of Apply; a wave
// input's beats are read from its analysis's atomics. Nothing of the
// modifier is shared with another thread.
#pragma once

#include "input/MidiListener.h"
#include "scene/Modifier.h"
#include "scene/SceneFields.h"

#include <array>
#include <cstdint>
#include <string>

class WaveInputDevice;

// Parameter indices of a Beat.
enum BeatParameter : int {
    BeatLowParam = 0,
    BeatHighParam = 1,
    // Seconds a pulse takes to fall from High Param back to Low Param.
    BeatDecay = 2,
};
inline constexpr std::uint8_t BeatParameterCount = 3;

enum class BeatSource : std::uint8_t { Wave = 0, Midi = 1, Tap = 2 };
enum class BeatShape : std::uint8_t { Pulse = 0, Ramp = 1, Swing = 2 };

// Tempi outside these, from any source, are ignored.
inline constexpr double SlowestBeatTempo = 30.0;
inline constexpr double FastestBeatTempo = 300.0;

class BeatModifier : public MidiListener, public Modifier {
  public:
    static constexpr int DivisionCount = 5;
    // Beats of one cycle of the output, by DivisionIndex.
    static constexpr double Divisions[DivisionCount] = {0.25, 0.5, 1, 2, 4};

    BeatModifier();
    // Detaches the listener first: no clock reaches a modifier that is going.
    ~BeatModifier() override;

    // Steps a running transition, takes the clocks that arrived, moves the
    // phase by its source and, unless Disabled, adds the output.
    int Apply(ParameterSet& effectParameters) override;
    // A MIDI clock, start, continue or stop (on the UI thread, from Apply).
    void OnMidiMessage(platform::MidiInputHandle input, platform::Message kind,
                       MidiInputDevice* record, std::uint32_t first, std::uint32_t second) override;
    const char* ParameterName(std::uint8_t index) const override;
    platform::LResult PageProc(platform::WindowHandle page, platform::Message message,
                               platform::WParam wParam, platform::LParam lParam) override;
    void InputAppeared(WaveInputDevice* wave, MidiInputDevice* midi) override;

    // A tap at that many milliseconds of the program's clock; nothing
    // unless the source is Tap.
    void Tap(std::uint32_t milliseconds);
    // The output's shape at the present phase, 0 to 1 (0 without a tempo).
    double ShapeValue() const;
    // Low Param without a tempo, else Low Param to High Param by the shape.
    double Output() const;

    // The scene file's fields of its own (BeatFields.cpp).
    void WriteFields(SceneFieldWriter& fields) const;
    void ReadFields(SceneFieldReader& fields);

    BeatSource Source = BeatSource::Tap;
    BeatShape Shape = BeatShape::Pulse;
    std::uint8_t DivisionIndex = 2;
    std::uint8_t TargetParameter = NoTargetParameter;
    // The wave input whose beats it follows. Not owned; checked with
    // FindWaveInput before every use.
    WaveInputDevice* Input = nullptr;
    // The inputs the scene file named when this machine has none of that
    // name, kept for saving until the page chooses another.
    std::string AbsentInputName;
    std::string AbsentMidiInputName;

    // Beats a minute; 0 until a source gives one.
    double Tempo = 0;
    // Beats, kept in [0, 4), so every division starts its cycles on whole
    // beats. Not saved.
    double Phase = 0;

  private:
    void FollowWave();
    void FollowClock();
    void ShowTempo();

    // The wave input's analysis as last seen.
    std::uint64_t SeenSamples = 0;
    std::uint64_t SeenBeats = 0;
    // The MIDI clock: whether it runs (stop holds it), the clocks since the
    // last start (modulo 96, four beats), whether one came since the last
    // frame, and the time stamps of the clocks of the last four beats, over
    // which the tempo is timed, so a late stamp or two barely move it.
    bool ClockRunning = true;
    bool ClockArrived = false;
    // Started, waiting for the first clock, which is the first beat's.
    bool StartPending = false;
    std::uint32_t Clocks = 0;
    static constexpr std::size_t ClockTimesHeld = 97;
    std::array<std::uint32_t, ClockTimesHeld> ClockTimes{};
    std::size_t ClockTimesCount = 0;
    std::size_t NextClockTime = 0;
    // The last four taps, in milliseconds.
    static constexpr std::size_t TapsHeld = 4;
    std::array<std::uint32_t, TapsHeld> Taps{};
    std::size_t TapCount = 0;
    // The tempo the page shows, to set its text only when it changes.
    double ShownTempo = -1;
};

// A tap for every Beat modifier of the scene whose source is Tap (the T key
// in the view). UI thread.
void TapEveryBeat(std::uint32_t milliseconds);
