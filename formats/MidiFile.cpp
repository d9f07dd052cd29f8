/*
 * Turns a standard MIDI file into one list of messages timed in seconds. ReadMidiFileBytes checks
 * the header and hands each track chunk to ReadTrack, which adds to two lists that the tracks
 * share: messages and tempo changes, both stamped in ticks. Ticks become seconds only after the
 * last track is read and both lists are sorted, because a tempo set in one track also governs the
 * others.
 */
#include "formats/MidiFile.h"

#include <algorithm>
#include <cstdio>

namespace formats {
namespace {

// Microseconds a quarter note lasts until the file sets a tempo.
constexpr std::uint32_t DefaultTempo = 500000;

struct TimedMessage {
    std::uint64_t Tick = 0;
    // Status in the lowest byte, then the data bytes upwards.
    std::uint32_t Message = 0;
};

struct TempoChange {
    std::uint64_t Tick = 0;
    std::uint32_t MicrosecondsPerQuarter = DefaultTempo;
};

std::string Hex(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", value);
    return text;
}

// Reads the file's bytes front to back; every read checks that the bytes are
// there.
class ByteReader {
  public:
    // start and end are places in the whole span, with start <= end <= bytes.size(); the reads
    // check against end alone.
    ByteReader(std::span<const std::uint8_t> bytes, std::size_t start, std::size_t end)
        : Bytes(bytes), At(start), End(end) {}

    bool AtEnd() const { return At >= End; }
    std::size_t Position() const { return At; }

    bool Byte(std::uint8_t& out) {
        if (At >= End)
            return false;
        out = Bytes[At++];
        return true;
    }
    bool Peek(std::uint8_t& out) const {
        if (At >= End)
            return false;
        out = Bytes[At];
        return true;
    }
    // count is at most 4, as more would push the first bytes out of the 32 bits.
    bool BigEndian(int count, std::uint32_t& out) {
        out = 0;
        for (int i = 0; i < count; ++i) {
            std::uint8_t byte = 0;
            if (!Byte(byte))
                return false;
            out = out << 8 | byte;
        }
        return true;
    }
    // A variable-length quantity: at most four bytes of seven bits each.
    bool Quantity(std::uint32_t& out, bool& tooLong) {
        // The high bit of a byte says another follows: 81 48 gives 1 << 7 | 0x48 = 200. On failure
        // tooLong tells a fourth byte that still asks for more from bytes that ran out.
        out = 0;
        tooLong = false;
        for (int i = 0; i < 4; ++i) {
            std::uint8_t byte = 0;
            if (!Byte(byte))
                return false;
            out = out << 7 | (byte & 0x7F);
            if (!(byte & 0x80))
                return true;
        }
        tooLong = true;
        return false;
    }
    bool Skip(std::size_t count) {
        // Compared with what is left, since At + count could wrap where size_t is 32 bits.
        if (count > End - At)
            return false;
        At += count;
        return true;
    }

  private:
    std::span<const std::uint8_t> Bytes;
    std::size_t At;
    std::size_t End;
};

// One track chunk's events into messages and tempo changes; false with the
// problem.
bool ReadTrack(ByteReader track, int number, std::vector<TimedMessage>& messages,
               std::vector<TempoChange>& tempos, std::string& problem) {
    const std::string where = "track " + std::to_string(number) + " ";
    auto cutShort = [&] {
        problem = where + "is cut short";
        return false;
    };
    std::uint64_t tick = 0;
    // 0 means no running status; a real one has its high bit set.
    std::uint8_t running = 0;
    while (!track.AtEnd()) {
        std::uint32_t delta = 0;
        bool tooLong = false;
        if (!track.Quantity(delta, tooLong)) {
            if (tooLong) {
                problem = where + "has a time longer than four bytes";
                return false;
            }
            return cutShort();
        }
        tick += delta;
        std::uint8_t status = 0;
        // Only looked at: under running status this byte is already the first data byte, and has
        // to stay unread for the loop below.
        if (!track.Peek(status))
            return cutShort();
        if (status & 0x80) {
            track.Byte(status);
        } else if (running) {
            status = running;
        } else {
            problem = where + "has a data byte where a message should start";
            return false;
        }

        if (status < 0xF0) {
            running = status;
            // Program change (Cn) and channel pressure (Dn) carry one data byte, the other channel
            // messages two.
            const int dataBytes = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
            std::uint32_t message = status;
            for (int i = 0; i < dataBytes; ++i) {
                std::uint8_t data = 0;
                if (!track.Byte(data))
                    return cutShort();
                if (data & 0x80) {
                    problem = where + "has a message " + Hex(status) + " with a data byte of " +
                              Hex(data);
                    return false;
                }
                // The bytes 90 3C 40 become 0x403C90.
                message |= static_cast<std::uint32_t>(data) << (8 * (i + 1));
            }
            messages.push_back({tick, message});
            continue;
        }

        // System exclusive and meta events end the running status.
        running = 0;
        std::uint8_t type = 0;
        // A meta event has its type between the status and the length; system exclusive events go
        // straight to the length.
        if (status == 0xFF && !track.Byte(type))
            return cutShort();
        if (status != 0xFF && status != 0xF0 && status != 0xF7) {
            problem = where + "has the status " + Hex(status) + ", which a MIDI file does not hold";
            return false;
        }
        std::uint32_t length = 0;
        if (!track.Quantity(length, tooLong)) {
            if (tooLong) {
                problem = where + "has a length longer than four bytes";
                return false;
            }
            return cutShort();
        }
        // A real-time message (clock, start, continue, stop) escaped alone,
        // as sequencers store a clock they played, is a message like the
        // others.
        if (status == 0xF7 && length == 1) {
            std::uint8_t realTime = 0;
            if (!track.Byte(realTime))
                return cutShort();
            // Another single escaped byte is read past and dropped.
            if (realTime == 0xF8 || (realTime >= 0xFA && realTime <= 0xFC))
                messages.push_back({tick, realTime});
            continue;
        }
        // Three bytes of microseconds a quarter note: 07 A1 20 is 500000. A tempo event of another
        // length is skipped like the remaining meta events.
        if (status == 0xFF && type == 0x51 && length == 3) {
            std::uint32_t tempo = 0;
            if (!track.BigEndian(3, tempo))
                return cutShort();
            tempos.push_back({tick, tempo});
            continue;
        }
        if (!track.Skip(length))
            return cutShort();
        // The end of the track: anything after it is not played.
        if (status == 0xFF && type == 0x2F)
            break;
    }
    // A track that ends between events without an end-of-track event is accepted too.
    return true;
}

} // namespace

bool ReadMidiFileBytes(std::span<const std::uint8_t> bytes, std::vector<MidiFileEvent>& events,
                       std::string& problem) {
    // Emptied before the checks, so a failed read leaves no events from an earlier one.
    events.clear();
    ByteReader file(bytes, 0, bytes.size());
    std::uint32_t id = 0, length = 0, format = 0, trackCount = 0, division = 0;
    if (!file.BigEndian(4, id) || id != 0x4D546864 /* MThd */ || !file.BigEndian(4, length) ||
        length < 6) {
        problem = "it is not a standard MIDI file";
        return false;
    }
    // A header longer than 6 bytes is accepted and its extra bytes skipped; the check above keeps
    // length - 6 from wrapping.
    if (!file.BigEndian(2, format) || !file.BigEndian(2, trackCount) ||
        !file.BigEndian(2, division) || !file.Skip(length - 6)) {
        problem = "it is cut short";
        return false;
    }
    if (format == 2) {
        problem = "it is a format 2 MIDI file (patterns to be played one by one), which is not "
                  "played";
        return false;
    }
    if (format > 2) {
        problem = "it is not a standard MIDI file (format " + std::to_string(format) + ")";
        return false;
    }
    // Seconds a tick lasts under SMPTE time; ticks a quarter note otherwise.
    double smpteTick = 0;
    if (division & 0x8000) {
        // The high byte is the frame rate negated in two's complement. For a division of 0xE728,
        // 256 - 0xE7 is 25 frames and 0x28 is 40 ticks a frame, so a tick lasts 1 ms.
        const int framesPerSecond = 256 - static_cast<int>(division >> 8);
        const std::uint32_t ticksPerFrame = division & 0xFF;
        if ((framesPerSecond != 24 && framesPerSecond != 25 && framesPerSecond != 29 &&
             framesPerSecond != 30) ||
            ticksPerFrame == 0) {
            problem = "its SMPTE time division is not one of 24, 25, 29.97 or 30 frames a second";
            return false;
        }
        // 29 stands for the 29.97 frames a second of drop-frame time code.
        const double rate = framesPerSecond == 29 ? 30000.0 / 1001.0 : framesPerSecond;
        smpteTick = 1.0 / (rate * ticksPerFrame);
    } else if (division == 0) {
        problem = "its time division is 0";
        return false;
    }

    std::vector<TimedMessage> messages;
    std::vector<TempoChange> tempos;
    int number = 0;
    while (!file.AtEnd()) {
        if (!file.BigEndian(4, id) || !file.BigEndian(4, length)) {
            problem = "it is cut short";
            return false;
        }
        const std::size_t start = file.Position();
        // Moves to the next chunk and also proves that start + length lies within the bytes, as
        // the track's reader needs.
        if (!file.Skip(length)) {
            problem = "it is cut short";
            return false;
        }
        // Chunks of other kinds are read past, as the format asks.
        if (id != 0x4D54726B /* MTrk */)
            continue;
        // number counts track chunks only, from 1, for the problem texts.
        if (!ReadTrack(ByteReader(bytes, start, start + length), ++number, messages, tempos,
                       problem))
            return false;
    }

    // Appended track by track, so messages of one moment stay in track order.
    std::stable_sort(messages.begin(), messages.end(),
                     [](const TimedMessage& a, const TimedMessage& b) { return a.Tick < b.Tick; });
    // Of two tempos on one tick the one read later stays last, and so takes effect.
    std::stable_sort(tempos.begin(), tempos.end(),
                     [](const TempoChange& a, const TempoChange& b) { return a.Tick < b.Tick; });
    events.reserve(messages.size());
    double tempoStartSeconds = 0;
    std::uint64_t tempoStartTick = 0;
    // Under SMPTE time division is no count of ticks a quarter note, so it must not be divided by
    // here.
    double secondsPerTick = smpteTick > 0 ? smpteTick : DefaultTempo * 1e-6 / division;
    std::size_t next = 0;
    for (const TimedMessage& message : messages) {
        // SMPTE ticks have a fixed length: tempos are ignored and both tempo starts stay 0.
        if (smpteTick == 0) {
            // A tempo on the message's own tick counts for it. The stretch before a change is
            // added at the old rate before the rate is replaced. With 480 ticks a quarter note and
            // a tempo of 250000 at tick 960, a message at tick 1440 falls at 960 ticks of the
            // default tempo, 1 s, plus 480 of the new one, 0.25 s: 1.25 s. Both lists are sorted,
            // so next never goes back.
            for (; next < tempos.size() && tempos[next].Tick <= message.Tick; ++next) {
                tempoStartSeconds +=
                    static_cast<double>(tempos[next].Tick - tempoStartTick) * secondsPerTick;
                tempoStartTick = tempos[next].Tick;
                secondsPerTick = tempos[next].MicrosecondsPerQuarter * 1e-6 / division;
            }
        }
        // Measured from the last tempo change rather than from the previous message, so rounding
        // does not add up from message to message.
        events.push_back({tempoStartSeconds +
                              static_cast<double>(message.Tick - tempoStartTick) * secondsPerTick,
                          message.Message});
    }
    return true;
}

} // namespace formats
