// Files that tests make, byte by byte: 24-bit bitmap files, PCM WAV files
// and standard MIDI files.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace testmedia {

using Bytes = std::vector<std::uint8_t>;

inline void PutLittle(Bytes& out, std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}
inline void PutBig(Bytes& out, std::uint32_t value, int count) {
    for (int i = count - 1; i >= 0; --i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}
inline void PutText(Bytes& out, const char* text) {
    out.insert(out.end(), text, text + std::char_traits<char>::length(text));
}

// A PCM WAV file: 8-bit samples are unsigned (128 silence), 16-bit ones
// signed; frames of all channels interleaved.
inline Bytes WavFile(int rate, int channels, int bits, const std::vector<int>& samples) {
    Bytes data;
    for (int sample : samples)
        PutLittle(data, static_cast<std::uint32_t>(sample), bits / 8);
    const auto blockAlign = static_cast<std::uint32_t>(channels * bits / 8);
    Bytes file;
    PutText(file, "RIFF");
    PutLittle(file, static_cast<std::uint32_t>(36 + data.size()), 4);
    PutText(file, "WAVEfmt ");
    PutLittle(file, 16, 4);
    PutLittle(file, 1, 2);
    PutLittle(file, static_cast<std::uint32_t>(channels), 2);
    PutLittle(file, static_cast<std::uint32_t>(rate), 4);
    PutLittle(file, static_cast<std::uint32_t>(rate) * blockAlign, 4);
    PutLittle(file, blockAlign, 2);
    PutLittle(file, static_cast<std::uint32_t>(bits), 2);
    PutText(file, "data");
    PutLittle(file, static_cast<std::uint32_t>(data.size()), 4);
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

// A variable-length quantity.
inline Bytes Quantity(std::uint32_t value) {
    Bytes out{static_cast<std::uint8_t>(value & 0x7F)};
    for (value >>= 7; value; value >>= 7)
        out.insert(out.begin(), static_cast<std::uint8_t>(0x80 | (value & 0x7F)));
    return out;
}

// One event of a track: the ticks since the one before, then its bytes as
// they stand in the file (a running status leaves the status out).
struct TrackEvent {
    std::uint32_t Delta = 0;
    Bytes Data;
};

inline Bytes Track(const std::vector<TrackEvent>& events) {
    Bytes body;
    for (const TrackEvent& event : events) {
        const Bytes delta = Quantity(event.Delta);
        body.insert(body.end(), delta.begin(), delta.end());
        body.insert(body.end(), event.Data.begin(), event.Data.end());
    }
    Bytes chunk;
    PutText(chunk, "MTrk");
    PutBig(chunk, static_cast<std::uint32_t>(body.size()), 4);
    chunk.insert(chunk.end(), body.begin(), body.end());
    return chunk;
}

// A standard MIDI file of the tracks (each made by Track).
inline Bytes MidiFile(int format, std::uint16_t division, const std::vector<Bytes>& tracks) {
    Bytes file;
    PutText(file, "MThd");
    PutBig(file, 6, 4);
    PutBig(file, static_cast<std::uint32_t>(format), 2);
    PutBig(file, static_cast<std::uint32_t>(tracks.size()), 2);
    PutBig(file, division, 2);
    for (const Bytes& track : tracks)
        file.insert(file.end(), track.begin(), track.end());
    return file;
}

inline const Bytes EndOfTrack = {0xFF, 0x2F, 0x00};
// The tempo meta event: microseconds a quarter note.
inline Bytes Tempo(std::uint32_t microseconds) {
    return {0xFF,
            0x51,
            0x03,
            static_cast<std::uint8_t>(microseconds >> 16),
            static_cast<std::uint8_t>(microseconds >> 8),
            static_cast<std::uint8_t>(microseconds)};
}

// A 24-bit bitmap file (rows stored bottom-up) whose pixel at column c, row
// r from the top is colourOf(c, r) as red, green, blue.
inline Bytes BitmapFile(int width, int height,
                        const std::function<std::array<std::uint8_t, 3>(int, int)>& colourOf) {
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    const auto imageBytes = static_cast<std::uint32_t>(rowBytes * height);
    Bytes file(54 + imageBytes, 0);
    auto put = [&](std::size_t at, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            file[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
    };
    file[0] = 'B';
    file[1] = 'M';
    put(2, static_cast<std::uint32_t>(file.size()), 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, static_cast<std::uint32_t>(width), 4);
    put(22, static_cast<std::uint32_t>(height), 4);
    put(26, 1, 2);
    put(28, 24, 2);
    put(34, imageBytes, 4);
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) {
            const std::size_t at =
                54 + static_cast<std::size_t>((height - 1 - row) * rowBytes + column * 3);
            const auto colour = colourOf(column, row);
            file[at] = colour[2];
            file[at + 1] = colour[1];
            file[at + 2] = colour[0];
        }
    return file;
}

inline void WriteBytes(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

} // namespace testmedia
