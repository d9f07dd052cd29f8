/*
 * Splits a packed MIDI short message into command, note and velocity.
 */
#include "input/MidiDecoding.h"

#include "platform/Messages.h"

MidiNote DecodeMidiNote(platform::Message kind, std::uint32_t first) {
    if (kind != platform::MIM_DATA)
        return {};
    // For 0x403C92 the shift drops channel bits 2 and leaves 0x9; note 0x3C and velocity 0x40 give
    // NoteOn 60.
    const std::uint32_t command = (first & 0xFF) >> 4;
    const auto note = static_cast<std::uint8_t>((first >> 8) & 0xFF);
    const std::uint32_t velocity = (first >> 16) & 0xFF;
    if (command == 0x9)
        return {velocity == 0 ? MidiNoteKind::NoteOff : MidiNoteKind::NoteOn, note};
    if (command == 0x8)
        return {MidiNoteKind::NoteOff, note};
    return {};
}
