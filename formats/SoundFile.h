// Sound files (WAV, FLAC, Ogg and the other formats libsndfile reads) read
// as unsigned 8-bit mono samples (128 is silence) at ConvertedSampleRate, the
// channels mixed down and the rate converted on the way, a piece at a time,
// so a long file never has to fit in memory. That is the format of the sound
// captured from the machine's inputs, so a file can stand in for one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace formats {

// The rate every file is converted to, in samples a second.
inline constexpr int ConvertedSampleRate = 16384;

class SoundFileReader {
  public:
    ~SoundFileReader();
    SoundFileReader(const SoundFileReader&) = delete;
    SoundFileReader& operator=(const SoundFileReader&) = delete;

    // Opens the file; none, with the problem in a few words, when it is no
    // sound file this can read.
    static std::unique_ptr<SoundFileReader> Open(const std::string& path, std::string& problem);
    // The same from the bytes of a file, which must outlive the reader.
    static std::unique_ptr<SoundFileReader> OpenBytes(std::span<const std::uint8_t> bytes,
                                                      std::string& problem);

    // The next samples of the converted sound, up to count of them; fewer
    // only where the sound ends (or the rest of the file cannot be read),
    // and none after that.
    std::size_t Read(std::uint8_t* samples, std::size_t count);

    // The file's own rate and channels.
    int FileSampleRate() const;
    int FileChannels() const;

    struct State;

  private:
    explicit SoundFileReader(std::unique_ptr<State> state);
    std::unique_ptr<State> Converting;
};

} // namespace formats
