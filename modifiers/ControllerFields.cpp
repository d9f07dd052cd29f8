// What a Controller keeps in a scene file beyond its parameters: the
// parameter it drives, its channel and source, and its MIDI input by name.
// The value last received is not kept: a scene opens adding Low Param until
// the controller is moved again.
#include "modifiers/ControllerModifier.h"

#include <cstdint>

void ControllerModifier::WriteFields(SceneFieldWriter& fields) const {
    fields.Whole("parameter", TargetParameter);
    fields.Whole("channel", Channel);
    fields.Whole("source", Source);
    fields.MidiInput("input", InputOfListener(this), AbsentInputName);
}

void ControllerModifier::ReadFields(SceneFieldReader& fields) {
    fields.ParameterIndex("parameter", TargetParameter);
    std::int64_t read = Channel;
    if (fields.Whole("channel", read, 0, 16))
        Channel = static_cast<std::uint8_t>(read);
    read = Source;
    if (fields.Whole("source", read, 0, PitchBendSource))
        Source = static_cast<std::uint8_t>(read);
    MidiInputDevice* input = nullptr;
    if (fields.MidiInput("input", input, AbsentInputName))
        AttachListener(this, input);
}
