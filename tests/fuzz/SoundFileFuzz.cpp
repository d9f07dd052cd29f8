// Any bytes at all given to the sound file reader: it opens them or says
// why not, and what it opens it reads to the end without harm, never giving
// more samples than asked and nothing once it has ended.
#include "formats/SoundFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

namespace {

// Samples read at the most: compressed formats can hold hours in a few bytes.
constexpr std::size_t MaxSamples = std::size_t{1} << 20;

void Check(bool holds) {
    if (!holds)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string problem;
    const auto sound =
        formats::SoundFileReader::OpenBytes(std::span<const std::uint8_t>(data, size), problem);
    if (!sound) {
        Check(!problem.empty());
        return 0;
    }
    Check(sound->FileChannels() >= 1 && sound->FileSampleRate() >= 1);
    std::uint8_t samples[1000];
    std::size_t total = 0;
    // Pieces of changing sizes, as the render's blocks and the end's part.
    for (std::size_t asked = 64; total < MaxSamples; asked = asked % 960 + 37) {
        const std::size_t read = sound->Read(samples, asked);
        Check(read <= asked);
        total += read;
        if (read < asked) {
            Check(sound->Read(samples, sizeof samples) == 0);
            break;
        }
    }
    return 0;
}
