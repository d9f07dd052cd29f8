// The one decoding every listener uses.
#include "input/MidiDecoding.h"
#include "platform/Messages.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using platform::MIM_DATA;

// Packs a status byte and two data bytes into one word, lowest byte first, and feeds such words to
// DecodeMidiNote through a table of named cases. Short(0x90, 60, 100), for example, gives
// 0x643C90. One parameterised test compares each answer with the MidiNote its case expects.
std::uint32_t Short(std::uint32_t status, std::uint32_t data1, std::uint32_t data2) {
    return status | (data1 << 8) | (data2 << 16);
}

struct DecodeCase {
    const char* Name;
    platform::Message Kind;
    std::uint32_t First;
    MidiNote Expected;
};
// Test names and messages show the case by its name.
void PrintTo(const DecodeCase& c, std::ostream* os) {
    *os << c.Name;
}

class Decoding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Decoding, GivesTheNote) {
    EXPECT_EQ(DecodeMidiNote(GetParam().Kind, GetParam().First), GetParam().Expected);
}

// An Expected of {} is a value-initialised MidiNote, the answer for input that is no note.
// googletest takes the test names from Name, so these must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, Decoding,
    ::testing::Values(
        DecodeCase{"NoteOn", MIM_DATA, Short(0x90, 60, 100), {MidiNoteKind::NoteOn, 60}},
        DecodeCase{"NoteOnLastChannel", MIM_DATA, Short(0x9F, 72, 1), {MidiNoteKind::NoteOn, 72}},
        // MIDI 1.0: velocity 0 ends the note.
        DecodeCase{
            "NoteOnVelocity0IsNoteOff", MIM_DATA, Short(0x90, 60, 0), {MidiNoteKind::NoteOff, 60}},
        DecodeCase{"NoteOffChannel10", MIM_DATA, Short(0x89, 38, 64), {MidiNoteKind::NoteOff, 38}},
        DecodeCase{"ControlChange", MIM_DATA, Short(0xB0, 7, 100), {}},
        DecodeCase{"NoteOnOfAnotherKind", platform::MIM_LONGDATA, Short(0x90, 60, 100), {}},
        DecodeCase{"InputOpened", platform::MIM_OPEN, 0, {}}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
