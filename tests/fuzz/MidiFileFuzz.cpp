// Any bytes at all given to the MIDI file reader: it reads them or says why
// not, and what it reads is channel messages in time order, each at a time
// that is a number from 0 on.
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
        Check(status >= 0x80 && status < 0xF0);
        Check((event.Message & 0x8080'00) == 0 && (event.Message >> 24) == 0);
    }
    return 0;
}
