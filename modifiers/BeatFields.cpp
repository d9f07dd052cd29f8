// What a Beat keeps in a scene file beyond its parameters: the parameter it
// drives, its source, division and shape, its two inputs by name, and the
// tempo it has found, so that a tapped tempo is there when the scene is
// opened again.
#include "modifiers/BeatModifier.h"

#include <cstdint>

void BeatModifier::WriteFields(SceneFieldWriter& fields) const {
    fields.Whole("parameter", TargetParameter);
    fields.Whole("source", static_cast<int>(Source));
    fields.Whole("division", DivisionIndex);
    fields.Whole("shape", static_cast<int>(Shape));
    fields.WaveInput("input", Input, AbsentInputName);
    fields.MidiInput("midiInput", InputOfListener(this), AbsentMidiInputName);
    fields.AnimationNumber("tempo", Tempo);
}

void BeatModifier::ReadFields(SceneFieldReader& fields) {
    fields.ParameterIndex("parameter", TargetParameter);
    std::int64_t read = static_cast<int>(Source);
    if (fields.Whole("source", read, 0, 2))
        Source = static_cast<BeatSource>(read);
    read = DivisionIndex;
    if (fields.Whole("division", read, 0, DivisionCount - 1))
        DivisionIndex = static_cast<std::uint8_t>(read);
    read = static_cast<int>(Shape);
    if (fields.Whole("shape", read, 0, 2))
        Shape = static_cast<BeatShape>(read);
    fields.WaveInput("input", Input, AbsentInputName);
    MidiInputDevice* midi = nullptr;
    if (fields.MidiInput("midiInput", midi, AbsentMidiInputName))
        AttachListener(this, midi);
    // No tempo, or one within the range any source gives.
    double tempo = Tempo;
    if (!fields.AnimationNumber("tempo", tempo))
        return;
    if (tempo != 0 && !(tempo >= SlowestBeatTempo && tempo <= FastestBeatTempo)) {
        fields.Fail("tempo", "should be 0 or a number from 30 to 300");
        return;
    }
    Tempo = tempo;
}
