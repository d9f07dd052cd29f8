// Standard MIDI files (.mid, formats 0 and 1): the channel messages of every
// track, and the real-time clock, start, continue and stop messages stored
// escaped (F7 01 F8), merged in time order, each with its time in seconds
// from the tempo map (or the SMPTE time code) of the file. Meta events other
// than the tempo and other system exclusive messages are read past.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace formats {

// The largest MIDI file read; real ones are a few hundred kilobytes.
inline constexpr std::size_t MaxMidiFileBytes = std::size_t{8} << 20;

struct MidiFileEvent {
    // From the start of the file.
    double Seconds = 0;
    // Packed as MIDI inputs hand it over: status in bits 0-7, the data bytes
    // in 8-15 and 16-23.
    std::uint32_t Message = 0;
};

// Reads the bytes of a MIDI file into its events in time order (messages at
// the same moment in track order, then file order). False with the problem
// in a few words when it is no MIDI file this can read.
bool ReadMidiFileBytes(std::span<const std::uint8_t> bytes, std::vector<MidiFileEvent>& events,
                       std::string& problem);

} // namespace formats
