// Any bytes at all given to the MIDI file reader: it reads them or says why
// not, and what it reads is channel messages, or the real-time clock, start,
// continue and stop messages alone, in time order, each at a time that is a
// number from 0 on.
#include "formats/MidiFile.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

namespace {

void Check(bool holds) {
    if (!holds)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<formats::MidiFileEvent> events;
    std::string problem;
    if (!formats::ReadMidiFileBytes(std::span<const std::uint8_t>(data, size), events, problem)) {
        Check(!problem.empty() && events.empty());
        return 0;
    }
    double last = 0;
    for (const formats::MidiFileEvent& event : events) {
        Check(std::isfinite(event.Seconds) && event.Seconds >= last);
        last = event.Seconds;
        const std::uint32_t status = event.Message & 0xFF;
        if (status >= 0xF0) {
            Check(status == 0xF8 || (status >= 0xFA && status <= 0xFC));
            Check(event.Message == status);
            continue;
        }
        Check(status >= 0x80);
        Check((event.Message & 0x8080'00) == 0 && (event.Message >> 24) == 0);
    }
    return 0;
}
