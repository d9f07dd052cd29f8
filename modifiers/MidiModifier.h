// Lets notes from a MIDI input drive one parameter of its effect. Each note
// on within the note range adds the note's value (the note range mapped
// linearly onto a value range) to a target, each note off within it takes
// the value away again, and the output glides to every new target along a
// half cosine lasting a quarter of a second. It has no parameters of its own,
// so presets store nothing for it.
//
// Threads. Notes reach the listener's queue on the MIDI input's thread and
// are delivered here on the UI thread at the start of Apply, so a note
// changes StartValue, GlidePhase and TargetValue together, in one step that
// the frame sees whole, and no field of the modifier is shared with another
// thread.
#pragma once

#include "input/MidiListener.h"
#include "scene/Modifier.h"
#include "scene/SceneFields.h"

#include <cstdint>
#include <string>

class MidiModifier : public MidiListener, public Modifier {
  public:
    MidiModifier();
    // Detaches the listener first: no note reaches a modifier that is going.
    ~MidiModifier() override;

    // Takes the notes that arrived since the last frame, steps the glide and,
    // unless Disabled, adds the output to the target.
    int Apply(ParameterSet& effectParameters) override;
    // A note on or off in range starts a glide from the present output
    // towards the target with the note's value added or taken away.
    void OnMidiMessage(platform::MidiInputHandle input, platform::Message kind,
                       MidiInputDevice* record, std::uint32_t first, std::uint32_t second) override;
    const char* ParameterName(std::uint8_t index) const override;
    platform::LResult PageProc(platform::WindowHandle page, platform::Message message,
                               platform::WParam wParam, platform::LParam lParam) override;
    void InputAppeared(WaveInputDevice* wave, MidiInputDevice* midi) override;

    // The value of note n: LowParam at LowNote, HighParam at HighNote,
    // linear between. With LowNote equal to HighNote it is LowParam.
    double NoteValue(std::uint8_t note) const;
    // (1 - GlideMix) * StartValue + GlideMix * TargetValue.
    double Output() const;

    // Adds a note's value to the target (a negative one for a note off).
    void AddToTarget(double value);

    // The scene file's fields of its own (MidiModifierFields.cpp).
    void WriteFields(SceneFieldWriter& fields) const;
    void ReadFields(SceneFieldReader& fields);

    // The sum of the values of the notes held, held at the largest double
    // (either sign) when the sum lies beyond it.
    double TargetValue = 0.0;
    // The part of the sum beyond TargetValue, zero while the sum is a double;
    // not saved, so a scene keeps the sum as far as a double goes.
    long double TargetBeyond = 0.0L;
    // Where the current glide starts.
    double StartValue = 0.0;
    // Radians, 0 to 3.141592.
    double GlidePhase = 0.0;
    // The weight of TargetValue in the output, (1 - cos GlidePhase) / 2.
    double GlideMix = 0.0;
    double HighParam = 1.0;
    double LowParam = -1.0;
    std::uint8_t LowNote = 36;
    std::uint8_t HighNote = 84;
    std::uint8_t TargetParameter = NoTargetParameter;
    // The input the scene file named when this machine has none of that
    // name: nothing is attached, but saving writes the name back, until the
    // page's picker chooses another input or none.
    std::string AbsentInputName;
};
