// The one decoding of MIDI messages that every listener uses: note on and
// note off on any channel. A note on with velocity 0 ends the note, as MIDI
// 1.0 has it (most keyboards end notes so, with running status).
#pragma once

#include "platform/Types.h"

#include <cstdint>

enum class MidiNoteKind { None, NoteOn, NoteOff };

struct MidiNote {
    MidiNoteKind Kind = MidiNoteKind::None;
    // The first data byte (bits 8-15 of the short message).
    std::uint8_t Note = 0;
    friend constexpr bool operator==(MidiNote, MidiNote) = default;
};

// Kind None for every message kind but MIM_DATA and every status but note on
// (0x9n) and note off (0x8n).
MidiNote DecodeMidiNote(platform::Message kind, std::uint32_t first);
