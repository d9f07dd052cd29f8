#include "formats/SoundFile.h"

#include <samplerate.h>
#include <sndfile.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace formats {
namespace {

// Frames of the file read at a time, and converted samples made at a time.
constexpr sf_count_t ChunkFrames = 1024;
constexpr long ConvertedChunk = 4096;
// More channels than any sound file holds; a header that claims more is no
// sound to mix down.
constexpr int MaxChannels = 1024;

// libsndfile's reason, without its full stop.
std::string LibraryReason(SNDFILE* file) {
    std::string reason = sf_strerror(file);
    while (!reason.empty() && (reason.back() == '.' || reason.back() == '\n'))
        reason.pop_back();
    return reason;
}

// -1 to 1 becomes 0 to 255 around 128; a file's 8-bit samples come out as
// they were.
std::uint8_t CaptureSample(float value) {
    const double level = std::floor(static_cast<double>(value) * 128.0 + 128.5);
    return static_cast<std::uint8_t>(std::clamp(level, 0.0, 255.0));
}

} // namespace

struct SoundFileReader::State {
    SNDFILE* File = nullptr;
    SF_INFO Info{};
    // None when the file is at ConvertedSampleRate already.
    SRC_STATE* Converter = nullptr;
    double Ratio = 1;

    // The bytes of a file read from memory, and where libsndfile is in them.
    std::span<const std::uint8_t> Bytes;
    sf_count_t Position = 0;

    // One chunk of the file's frames, channels interleaved.
    std::vector<float> Frames;
    // Mixed down and not yet converted.
    std::vector<float> Mono;
    std::size_t MonoUsed = 0;
    // Converted and not yet read.
    std::vector<float> Converted;
    std::size_t ConvertedUsed = 0;
    bool FileEnded = false;
    bool Ended = false;

    ~State() {
        if (Converter)
            src_delete(Converter);
        if (File)
            sf_close(File);
    }

    void ReadChunk() {
        const auto channels = static_cast<std::size_t>(Info.channels);
        const sf_count_t frames = sf_readf_float(File, Frames.data(), ChunkFrames);
        Mono.clear();
        MonoUsed = 0;
        if (frames <= 0) {
            FileEnded = true;
            return;
        }
        Mono.resize(static_cast<std::size_t>(frames));
        for (std::size_t i = 0; i < Mono.size(); ++i) {
            double sum = 0;
            for (std::size_t c = 0; c < channels; ++c)
                sum += Frames[i * channels + c];
            const double mixed = sum / static_cast<double>(channels);
            // A float file may hold anything; the converter gets sound.
            Mono[i] = std::isnan(mixed) ? 0.0f : static_cast<float>(std::clamp(mixed, -1.0, 1.0));
        }
    }

    // Makes the next converted samples; false once there are none to make.
    bool Convert() {
        Converted.clear();
        ConvertedUsed = 0;
        if (MonoUsed == Mono.size() && !FileEnded)
            ReadChunk();
        if (!Converter) {
            Converted.assign(Mono.begin() + static_cast<std::ptrdiff_t>(MonoUsed), Mono.end());
            MonoUsed = Mono.size();
            return !Converted.empty();
        }
        Converted.resize(ConvertedChunk);
        SRC_DATA data{};
        data.data_in = Mono.data() + MonoUsed;
        data.input_frames = static_cast<long>(Mono.size() - MonoUsed);
        data.data_out = Converted.data();
        data.output_frames = ConvertedChunk;
        data.end_of_input = FileEnded ? 1 : 0;
        data.src_ratio = Ratio;
        if (src_process(Converter, &data) != 0) {
            Converted.clear();
            return false;
        }
        MonoUsed += static_cast<std::size_t>(data.input_frames_used);
        Converted.resize(static_cast<std::size_t>(data.output_frames_gen));
        // At the end the converter gives what it holds until it has nothing;
        // one that takes nothing and makes nothing before the end is stuck.
        return data.output_frames_gen > 0 || data.input_frames_used > 0;
    }
};

namespace {

sf_count_t BytesLength(void* user) {
    return static_cast<sf_count_t>(static_cast<SoundFileReader::State*>(user)->Bytes.size());
}

sf_count_t BytesSeek(sf_count_t offset, int whence, void* user) {
    auto& state = *static_cast<SoundFileReader::State*>(user);
    const auto size = static_cast<sf_count_t>(state.Bytes.size());
    sf_count_t base = 0;
    if (whence == SEEK_CUR)
        base = state.Position;
    else if (whence == SEEK_END)
        base = size;
    else if (whence != SEEK_SET)
        return -1;
    // Out of range, or past what a position can say.
    if ((offset > 0 && base > size - offset) || base + offset < 0)
        return -1;
    state.Position = base + offset;
    return state.Position;
}

sf_count_t BytesRead(void* destination, sf_count_t count, void* user) {
    auto& state = *static_cast<SoundFileReader::State*>(user);
    const auto size = static_cast<sf_count_t>(state.Bytes.size());
    if (count <= 0 || state.Position >= size)
        return 0;
    const sf_count_t taken = std::min(count, size - state.Position);
    std::memcpy(destination, state.Bytes.data() + state.Position, static_cast<std::size_t>(taken));
    state.Position += taken;
    return taken;
}

sf_count_t BytesWrite(const void*, sf_count_t, void*) {
    return 0;
}

sf_count_t BytesTell(void* user) {
    return static_cast<SoundFileReader::State*>(user)->Position;
}

// The file opened into the state is checked and its conversion set up; false
// with the problem when it cannot be turned into the converted format.
bool Prepare(SoundFileReader::State& state, std::string& problem) {
    const SF_INFO& info = state.Info;
    if (info.channels < 1 || info.channels > MaxChannels) {
        problem = "it has " + std::to_string(info.channels) + " channels";
        return false;
    }
    if (info.samplerate < 1) {
        problem = "it has no sample rate";
        return false;
    }
    state.Frames.resize(static_cast<std::size_t>(ChunkFrames) *
                        static_cast<std::size_t>(info.channels));
    if (info.samplerate == ConvertedSampleRate)
        return true;
    state.Ratio = static_cast<double>(ConvertedSampleRate) / info.samplerate;
    if (!src_is_valid_ratio(state.Ratio)) {
        problem = "its sample rate of " + std::to_string(info.samplerate) + " Hz is too far from " +
                  std::to_string(ConvertedSampleRate) + " Hz to convert";
        return false;
    }
    int error = 0;
    state.Converter = src_new(SRC_SINC_FASTEST, 1, &error);
    if (!state.Converter) {
        problem = std::string("the sound cannot be converted (") + src_strerror(error) + ")";
        return false;
    }
    return true;
}

} // namespace

SoundFileReader::SoundFileReader(std::unique_ptr<State> state) : Converting(std::move(state)) {}

SoundFileReader::~SoundFileReader() = default;

std::unique_ptr<SoundFileReader> SoundFileReader::Open(const std::string& path,
                                                       std::string& problem) {
    // Opened without blocking, so a pipe without a writer cannot hang the
    // open; only a regular file is read, and then with blocking reads again.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        problem = std::strerror(errno);
        return nullptr;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        problem = std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    if (!S_ISREG(status.st_mode)) {
        problem = S_ISDIR(status.st_mode) ? "it is a folder" : "it is not a regular file";
        ::close(fd);
        return nullptr;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags == -1 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1) {
        problem = std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    auto state = std::make_unique<State>();
    // libsndfile closes the descriptor with the file, or at a failed open.
    state->File = sf_open_fd(fd, SFM_READ, &state->Info, SF_TRUE);
    if (!state->File) {
        problem = "it is not a sound file that can be read (" + LibraryReason(nullptr) + ")";
        return nullptr;
    }
    if (!Prepare(*state, problem))
        return nullptr;
    return std::unique_ptr<SoundFileReader>(new SoundFileReader(std::move(state)));
}

std::unique_ptr<SoundFileReader> SoundFileReader::OpenBytes(std::span<const std::uint8_t> bytes,
                                                            std::string& problem) {
    auto state = std::make_unique<State>();
    state->Bytes = bytes;
    // A constant: libsndfile takes the table by a pointer to non-const, but
    // only reads it.
    static const SF_VIRTUAL_IO io{BytesLength, BytesSeek, BytesRead, BytesWrite, BytesTell};
    state->File =
        sf_open_virtual(const_cast<SF_VIRTUAL_IO*>(&io), SFM_READ, &state->Info, state.get());
    if (!state->File) {
        problem = "it is not a sound file that can be read (" + LibraryReason(nullptr) + ")";
        return nullptr;
    }
    if (!Prepare(*state, problem))
        return nullptr;
    return std::unique_ptr<SoundFileReader>(new SoundFileReader(std::move(state)));
}

std::size_t SoundFileReader::Read(std::uint8_t* samples, std::size_t count) {
    State& state = *Converting;
    std::size_t done = 0;
    while (done < count && !state.Ended) {
        if (state.ConvertedUsed == state.Converted.size()) {
            if (!state.Convert())
                state.Ended = true;
            continue;
        }
        const std::size_t taken =
            std::min(count - done, state.Converted.size() - state.ConvertedUsed);
        for (std::size_t i = 0; i < taken; ++i)
            samples[done + i] = CaptureSample(state.Converted[state.ConvertedUsed + i]);
        state.ConvertedUsed += taken;
        done += taken;
    }
    return done;
}

int SoundFileReader::FileSampleRate() const {
    return Converting->Info.samplerate;
}

int SoundFileReader::FileChannels() const {
    return Converting->Info.channels;
}

} // namespace formats
