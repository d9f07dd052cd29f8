// Rings started by MIDI notes. Every note on starts an event at a random
// point of the surface: a smooth bump that at once spreads outward as a ring
// at a steady speed. While the note is held the ring keeps its full height;
// after the note off it fades at a set rate, and once faded, or once its ring
// has left the surface, it is forgotten. The rings are added to the heights;
// the effect has no Method.
//
// Threads. Notes reach the listener's queue on the MIDI input's thread and
// are delivered here on the UI thread at the start of Apply, in the order
// they arrived, so EventList belongs to the UI thread alone: the frame never
// waits for the MIDI thread, nor the MIDI thread for a frame.
#pragma once

#include "input/MidiListener.h"
#include "scene/Effect.h"
#include "scene/SceneFields.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Parameter indices of a Midi effect.
enum MidiEffectParameter : int {
    // Half the width of a ring's cross-section, in surface units.
    MidiLength = 0,
    // The peak of a ring at Amplitude 1.
    MidiHeight = 1,
    // Growth of a ring's radius, surface units a second.
    MidiRate = 2,
    // Loss of Amplitude a second after the note off.
    MidiFalloff = 3,
};
inline constexpr std::uint8_t MidiEffectParameterCount = 4;

// The texts of the Type list, by MidiEffectType. Every type draws alike.
inline constexpr const char* MidiEffectTypeNames[] = {"Ripples", "Bulges", "Pluck"};

// At most this many events live at once: a note on beyond it drops the
// oldest, so a flood of notes cannot grow the list (and the frame's work)
// without bound.
inline constexpr std::size_t MaxMidiEvents = 256;

// One ring, from its note on until it has faded or left the surface.
struct MidiEvent {
    MidiEvent* Next = nullptr;
    // The note number of its note on.
    std::uint8_t Note = 0;
    // The centre, each drawn from -1 to 1.
    double X = 0;
    double Z = 0;
    double Radius = 0;
    // Never below 0; the event is spent at 0.
    double Amplitude = 1;
    // 1 until a note off of the same note.
    std::int32_t Held = 1;
};

class MidiEffect : public Effect, public MidiListener {
  public:
    MidiEffect();
    // Detaches the listener first, then frees every event.
    ~MidiEffect() override;

    // Takes the notes that arrived since the last frame, steps the base
    // work, then grows, fades and draws every ring and forgets the spent
    // ones. Answers 1.
    int Apply(Surface& surface) override;
    // A note on appends an event at a random point; a note off releases
    // every event of its note.
    void OnMidiMessage(platform::MidiInputHandle input, platform::Message kind,
                       MidiInputDevice* record, std::uint32_t first, std::uint32_t second) override;
    const char* ParameterName(std::uint8_t index) const override;
    platform::LResult PageProc(platform::WindowHandle page, platform::Message message,
                               platform::WParam wParam, platform::LParam lParam) override;
    void InputAppeared(WaveInputDevice* wave, MidiInputDevice* midi) override;

    // The scene file's fields of its own (MidiEffectFields.cpp).
    void WriteFields(SceneFieldWriter& fields) const;
    void ReadFields(SceneFieldReader& fields);

    // Oldest first; owned.
    MidiEvent* EventList = nullptr;
    std::size_t EventCount = 0;
    // 0 "Ripples", 1 "Bulges", 2 "Pluck": chosen on the page and kept.
    std::uint8_t MidiEffectType = 0;
    // The input the scene file named when this machine has none of that
    // name: nothing is attached, but saving writes the name back, until the
    // page's picker chooses another input or none.
    std::string AbsentInputName;

  private:
    void AppendEvent(std::uint8_t note);
    void DropOldestEvent();
};

// The generator behind every Midi effect's event centres: 0 to 32767,
// uniform, from the same starting state in every run, so the n-th note on of
// a run, over all Midi effects, always lands at the same point.
int MidiEffectRandom();
// Puts the generator back to its starting state, as at program start.
void ResetMidiEffectRandom();
