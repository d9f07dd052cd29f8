// What a Midi effect keeps in a scene file beyond its parameters: its type,
// its MIDI input by name, and the rings alive when it was saved, so a scene
// opened again shows what it showed (the rings move by themselves: changing
// them is no change the user made). The generator behind the rings' points is
// the run's, not the scene's: it is not saved.
#include "effects/MidiEffect.h"

#include <cstdint>
#include <iterator>
#include <string>

using formats::JsonValue;

void MidiEffect::WriteFields(SceneFieldWriter& fields) const {
    fields.Whole("midiEffectType", MidiEffectType);
    fields.MidiInput("input", InputOfListener(this), AbsentInputName);
    JsonValue events = JsonValue::Array();
    for (const MidiEvent* event = EventList; event; event = event->Next) {
        JsonValue entry = JsonValue::Object();
        entry.Set("note", JsonValue::Integer(event->Note));
        entry.Set("x", SceneNumber(event->X));
        entry.Set("z", SceneNumber(event->Z));
        entry.Set("radius", SceneNumber(event->Radius));
        entry.Set("amplitude", SceneNumber(event->Amplitude));
        entry.Set("held", JsonValue::Boolean(event->Held != 0));
        events.Append(std::move(entry));
    }
    fields.AnimationValue("events", std::move(events));
}

void MidiEffect::ReadFields(SceneFieldReader& fields) {
    std::int64_t type = MidiEffectType;
    if (fields.Whole("midiEffectType", type, 0, std::size(MidiEffectTypeNames) - 1))
        MidiEffectType = static_cast<std::uint8_t>(type);
    MidiInputDevice* input = nullptr;
    if (fields.MidiInput("input", input, AbsentInputName))
        AttachListener(this, input);

    std::vector<SceneFieldReader> entries = fields.Objects("events");
    if (entries.size() > MaxMidiEvents) {
        fields.Fail("events", "holds " + std::to_string(entries.size()) +
                                  " rings; a Midi effect keeps at most " +
                                  std::to_string(MaxMidiEvents));
        return;
    }
    // The effect is new: its list is empty, and the rings go in file order.
    MidiEvent** link = &EventList;
    for (SceneFieldReader& entry : entries) {
        MidiEvent event;
        std::int64_t note = 0;
        bool held = true;
        if (!entry.Whole("note", note, 0, 255) || !entry.Number("x", event.X) ||
            !entry.Number("z", event.Z) || !entry.Number("radius", event.Radius) ||
            !entry.Number("amplitude", event.Amplitude) || !entry.Flag("held", held))
            return;
        // Amplitude starts at 1 and only falls, to 0 at the least.
        if (!(event.Amplitude >= 0 && event.Amplitude <= 1)) {
            entry.Fail("amplitude", "should be a number from 0 to 1");
            return;
        }
        event.Note = static_cast<std::uint8_t>(note);
        event.Held = held ? 1 : 0;
        *link = new MidiEvent(event); // owned by EventList
        link = &(*link)->Next;
        ++EventCount;
    }
}
