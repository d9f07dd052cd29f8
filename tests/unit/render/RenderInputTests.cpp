// The offline render's inputs alone: the MIDI file reader (its tempo map,
// running status, tracks merged, each malformed file refused with its
// problem), the sound file reader (the capture format exactly, channels
// mixed, rates converted, what is no sound refused), the feeds' timing
// against the frame clock, and which inputs a scene's render feeds.
#include "support/MediaFiles.h"

#include "app/RenderInputs.h"
#include "document/SceneLoading.h"
#include "formats/MidiFile.h"
#include "formats/SoundFile.h"
#include "platform/WaveInput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace testmedia;
using formats::MidiFileEvent;

std::vector<MidiFileEvent> ReadMidi(const Bytes& file, std::string* problem = nullptr) {
    std::vector<MidiFileEvent> events;
    std::string said;
    const bool read = formats::ReadMidiFileBytes(file, events, said);
    if (problem)
        *problem = read ? std::string("read") : said;
    else
        EXPECT_TRUE(read) << said;
    return events;
}

std::uint32_t Short(std::uint8_t status, std::uint8_t first, std::uint8_t second = 0) {
    return status | first << 8 | second << 16;
}

// Two tracks, 96 ticks a quarter: the first sets the tempo (half a second a
// quarter, then a quarter of a second from tick 192); the second plays.
TEST(MidiFileTest, TracksMergeInTimeUnderTheTempoMap) {
    const Bytes tempoTrack = Track({{0, Tempo(500000)},
                                    {192, Tempo(250000)},
                                    {0, {0xB0, 7, 100}}, // at 1 s, before the other track's
                                    {0, EndOfTrack}});
    const Bytes playing = Track({
        {96, {0x90, 60, 100}},               // 0.5 s
        {0, {0xF0, 0x03, 0x7E, 0x7F, 0xF7}}, // system exclusive, read past
        {96, {0x91, 62, 0}},                 // 1 s; velocity 0 is still a note on
        {48, {64, 90}},                      // running status: 1.125 s
        {0, {0xFF, 0x01, 0x02, 'h', 'i'}},   // a text, read past; ends the running status
        {48, {0xC3, 5}},                     // one data byte: 1.25 s
        {96, {0x83, 60, 64}},                // 1.5 s
        {0, EndOfTrack},
        {0, {0x90, 99, 99}}, // after the end of the track: not played
    });
    const std::vector<MidiFileEvent> events = ReadMidi(MidiFile(1, 96, {tempoTrack, playing}));
    const std::vector<std::pair<double, std::uint32_t>> expected = {
        {0.5, Short(0x90, 60, 100)},  {1.0, Short(0xB0, 7, 100)}, {1.0, Short(0x91, 62, 0)},
        {1.125, Short(0x91, 64, 90)}, {1.25, Short(0xC3, 5)},     {1.5, Short(0x83, 60, 64)},
    };
    ASSERT_EQ(events.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_DOUBLE_EQ(events[i].Seconds, expected[i].first) << i;
        EXPECT_EQ(events[i].Message, expected[i].second) << i;
    }
}

// A sequencer stores the clock it played escaped, one real-time byte each;
// other escaped bytes are read past as before.
TEST(MidiFileTest, EscapedRealTimeMessagesAreMessages) {
    const Bytes clock = Track({{0, {0xF7, 0x01, 0xFA}},
                               {48, {0xF7, 0x01, 0xF8}},
                               {48, {0xF7, 0x01, 0xFC}},
                               {0, {0xF7, 0x01, 0x7E}},
                               {48, {0xF7, 0x02, 0xF8, 0xF8}},
                               {0, {0xF7, 0x01, 0xFB}},
                               {0, EndOfTrack}});
    const std::vector<MidiFileEvent> events = ReadMidi(MidiFile(0, 96, {clock}));
    const std::vector<std::pair<double, std::uint32_t>> expected = {
        {0.0, 0xFA}, {0.25, 0xF8}, {0.5, 0xFC}, {0.75, 0xFB}};
    ASSERT_EQ(events.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_DOUBLE_EQ(events[i].Seconds, expected[i].first) << i;
        EXPECT_EQ(events[i].Message, expected[i].second) << i;
    }
}

TEST(MidiFileTest, SmpteTimeCountsTicksOfFrames) {
    // 25 frames a second of 40 ticks: a tick is a millisecond, whatever the
    // tempo says; 29 stands for 29.97.
    const Bytes notes = Track({{0, Tempo(100000)}, {500, {0x90, 60, 1}}, {0, EndOfTrack}});
    std::vector<MidiFileEvent> events = ReadMidi(MidiFile(0, 0xE728, {notes}));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_DOUBLE_EQ(events[0].Seconds, 0.5);
    events = ReadMidi(MidiFile(0, 0xE302, {notes})); // -29, 2 ticks a frame
    ASSERT_EQ(events.size(), 1u);
    EXPECT_DOUBLE_EQ(events[0].Seconds, 500 / (2 * 30000.0 / 1001));
}

TEST(MidiFileTest, EachMalformedFileIsRefusedWithItsProblem) {
    const Bytes good = MidiFile(0, 96, {Track({{0, {0x90, 60, 1}}, {0, EndOfTrack}})});
    auto track = [](const Bytes& body) { return MidiFile(0, 96, {Track({{0, body}})}); };
    Bytes cutTrack = good;
    cutTrack.resize(cutTrack.size() - 2);
    Bytes longTime = MidiFile(0, 96, {});
    const Bytes tooLong = {'M', 'T', 'r', 'k', 0, 0, 0, 6, 0x81, 0x81, 0x81, 0x81, 0x01, 0x90};
    longTime.insert(longTime.end(), tooLong.begin(), tooLong.end());
    const struct {
        const char* What;
        Bytes File;
        std::string Problem;
    } cases[] = {
        {"text",
         {'h', 'e', 'l', 'l', 'o', 0, 0, 0, 0, 0, 0, 0, 0, 0},
         "it is not a standard MIDI file"},
        {"a header cut short", {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0}, "it is cut short"},
        {"format 2", MidiFile(2, 96, {}),
         "it is a format 2 MIDI file (patterns to be played one by one), which is not played"},
        {"format 3", MidiFile(3, 96, {}), "it is not a standard MIDI file (format 3)"},
        {"no ticks a quarter", MidiFile(0, 0, {}), "its time division is 0"},
        {"23 frames a second", MidiFile(0, 0xE901, {}),
         "its SMPTE time division is not one of 24, 25, 29.97 or 30 frames a second"},
        {"a track longer than the file", cutTrack, "it is cut short"},
        {"a data byte first", track({60, 1}),
         "track 1 has a data byte where a message should start"},
        {"running status after a system exclusive message",
         track({0x90, 60, 1, 0, 0xF0, 0x01, 0xF7, 0, 61, 1}),
         "track 1 has a data byte where a message should start"},
        {"a status for a data byte", track({0x90, 0x81, 1}),
         "track 1 has a message 0x90 with a data byte of 0x81"},
        {"a real-time status", track({0xF8}),
         "track 1 has the status 0xF8, which a MIDI file does not hold"},
        {"a message cut short", track({0x90, 60}), "track 1 is cut short"},
        {"a meta event longer than its track", track({0xFF, 0x01, 0x09, 'a'}),
         "track 1 is cut short"},
        {"a time of five bytes", longTime, "track 1 has a time longer than four bytes"},
    };
    for (const auto& c : cases) {
        std::string problem;
        ReadMidi(c.File, &problem);
        EXPECT_EQ(problem, c.Problem) << c.What;
    }
    std::string problem;
    ReadMidi(good, &problem);
    EXPECT_EQ(problem, "read");
}

class SoundFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("vondrel-sound-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Everything the file gives, read in pieces of an odd size.
    static Bytes ReadAll(formats::SoundFileReader& sound) {
        Bytes all;
        std::uint8_t piece[77];
        for (std::size_t n; (n = sound.Read(piece, sizeof piece)) > 0;)
            all.insert(all.end(), piece, piece + n);
        EXPECT_EQ(sound.Read(piece, sizeof piece), 0u) << "and nothing after the end";
        return all;
    }
    std::unique_ptr<formats::SoundFileReader> Open(const Bytes& file) {
        WriteBytes(folder / "sound.wav", file);
        std::string problem;
        auto sound = formats::SoundFileReader::Open((folder / "sound.wav").string(), problem);
        EXPECT_TRUE(sound) << problem;
        return sound;
    }

    fs::path folder;
};

TEST_F(SoundFileTest, TheCaptureFormatComesOutAsItIs) {
    std::vector<int> samples;
    for (int i = 0; i < 1000; ++i)
        samples.push_back((i * 37) % 256);
    const auto sound = Open(WavFile(16384, 1, 8, samples));
    ASSERT_TRUE(sound);
    const Bytes read = ReadAll(*sound);
    EXPECT_EQ(read, Bytes(samples.begin(), samples.end()));
}

TEST_F(SoundFileTest, ChannelsAreMixedAndTheRateConverted) {
    // One second at 44100 Hz: a 1000 Hz tone on the left, its opposite on the
    // right (mixed: silence), then the tone on both.
    std::vector<int> opposite, both;
    for (int i = 0; i < 44100; ++i) {
        const int level = static_cast<int>(
            std::lround(16000 * std::sin(2 * 3.14159265358979 * 1000 * i / 44100.0)));
        opposite.insert(opposite.end(), {level & 0xFFFF, -level & 0xFFFF});
        both.insert(both.end(), {level & 0xFFFF, level & 0xFFFF});
    }
    auto sound = Open(WavFile(44100, 2, 16, opposite));
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->FileSampleRate(), 44100);
    EXPECT_EQ(sound->FileChannels(), 2);
    Bytes read = ReadAll(*sound);
    EXPECT_NEAR(static_cast<double>(read.size()), 16384, 2) << "one second";
    EXPECT_EQ(std::count(read.begin(), read.end(), 128), static_cast<long>(read.size()));

    sound = Open(WavFile(44100, 2, 16, both));
    ASSERT_TRUE(sound);
    read = ReadAll(*sound);
    EXPECT_NEAR(static_cast<double>(read.size()), 16384, 2);
    int crossings = 0;
    for (std::size_t i = 1; i < read.size(); ++i)
        crossings += (read[i - 1] < 128) != (read[i] < 128);
    EXPECT_NEAR(crossings, 2000, 4) << "a thousand cycles";
    const auto [low, high] = std::minmax_element(read.begin() + 100, read.end() - 100);
    // 16000 of 32768: about half the range either side of 128.
    EXPECT_NEAR(*high, 128 + 62, 2);
    EXPECT_NEAR(*low, 128 - 62, 2);
}

TEST_F(SoundFileTest, WhatIsNoSoundIsRefusedWithItsProblem) {
    std::string problem;
    WriteBytes(folder / "text.wav", Bytes{'h', 'e', 'l', 'l', 'o'});
    EXPECT_FALSE(formats::SoundFileReader::Open((folder / "text.wav").string(), problem));
    EXPECT_EQ(problem.rfind("it is not a sound file that can be read (", 0), 0u) << problem;
    EXPECT_FALSE(formats::SoundFileReader::Open((folder / "gone.wav").string(), problem));
    EXPECT_EQ(problem, "No such file or directory");
    EXPECT_FALSE(formats::SoundFileReader::Open(folder.string(), problem));
    EXPECT_EQ(problem, "it is a folder");
    // Beyond what the converter can bring to 16384 Hz (256 times either way).
    WriteBytes(folder / "fast.wav", WavFile(5000000, 1, 8, {128, 128}));
    EXPECT_FALSE(formats::SoundFileReader::Open((folder / "fast.wav").string(), problem));
    EXPECT_EQ(problem, "its sample rate of 5000000 Hz is too far from 16384 Hz to convert");
    // From memory, the same.
    const Bytes bytes = WavFile(16384, 1, 8, {1, 2, 3});
    auto sound = formats::SoundFileReader::OpenBytes(bytes, problem);
    ASSERT_TRUE(sound) << problem;
    EXPECT_EQ(ReadAll(*sound), (Bytes{1, 2, 3}));
}

// Records what each frame was fed.
class RecordingMachine : public RenderMachine {
  public:
    void SetInputs(const std::vector<std::string>&, const std::vector<std::string>&) override {}
    bool FeedWaveBlock(std::size_t index, const std::uint8_t* samples) override {
        EXPECT_EQ(index, 3u);
        Blocks.emplace_back(samples, samples + platform::WaveBlockBytes);
        return true;
    }
    bool FeedMidiMessage(std::size_t index, std::uint32_t message, std::uint32_t) override {
        EXPECT_EQ(index, 1u);
        Messages.push_back(message);
        return true;
    }
    std::vector<Bytes> Blocks;
    std::vector<std::uint32_t> Messages;
};

// Frame n gets the blocks completed by n / F: floor(n x 256 / F) in all.
TEST_F(SoundFileTest, EachFrameGetsTheBlocksCompletedByItsTime) {
    // One second and 8 samples: 256 blocks numbered by their bytes, and a
    // last block cut short.
    std::vector<int> samples;
    for (int block = 0; block < 256; ++block)
        samples.insert(samples.end(), 64, 1 + block % 200);
    samples.insert(samples.end(), 8, 250);
    RecordingMachine machine;
    SoundFileFeed feed(Open(WavFile(16384, 1, 8, samples)), 25, machine, 3);
    std::string problem;
    const std::map<int, std::size_t> fedBy = {{1, 10},   {2, 20},   {3, 30},   {24, 245},
                                              {25, 256}, {26, 266}, {27, 273}, {40, 273}};
    for (int frame = 1; frame <= 40; ++frame) {
        ASSERT_TRUE(feed.BeforeFrame(frame, (frame - 1) / 25.0, frame / 25.0, problem));
        if (fedBy.contains(frame)) {
            EXPECT_EQ(machine.Blocks.size(), fedBy.at(frame)) << "by frame " << frame;
        }
    }
    ASSERT_EQ(machine.Blocks.size(), 273u)
        << "the sound, its last piece, then silence enough to fill the history";
    for (std::size_t block = 0; block < 256; ++block)
        EXPECT_EQ(machine.Blocks[block], Bytes(64, static_cast<std::uint8_t>(1 + block % 200)));
    Bytes last(64, 128);
    std::fill_n(last.begin(), 8, 250);
    EXPECT_EQ(machine.Blocks[256], last);
    for (std::size_t block = 257; block < 273; ++block)
        EXPECT_EQ(machine.Blocks[block], Bytes(64, 128));

    // At a rate that does not divide 256: 85, 170, then the 256 of a second.
    RecordingMachine thirds;
    SoundFileFeed slow(Open(WavFile(16384, 1, 8, samples)), 3, thirds, 3);
    for (const std::size_t expected : {85u, 170u, 256u}) {
        ASSERT_TRUE(slow.BeforeFrame(static_cast<int>(expected / 85), 0, 0, problem));
        EXPECT_EQ(thirds.Blocks.size(), expected);
    }
}

// Frame n gets the messages timed at or before n / F.
TEST(MidiFileFeedTest, EachFrameGetsTheMessagesTimedByItsTime) {
    RecordingMachine machine;
    MidiFileFeed feed({{0.0, 1}, {0.25, 2}, {0.2500001, 3}, {0.5, 4}, {1.0, 5}, {1.1, 6}}, 4,
                      machine, 1);
    std::string problem;
    const std::vector<std::vector<std::uint32_t>> byFrame = {
        {1, 2}, {1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5, 6}};
    for (int frame = 1; frame <= 5; ++frame) {
        ASSERT_TRUE(feed.BeforeFrame(frame, (frame - 1) / 4.0, frame / 4.0, problem));
        EXPECT_EQ(machine.Messages, byFrame[frame - 1]) << "by frame " << frame;
    }
}

// The sound goes to the input the scene enables first, else the first it
// names, else to one of its own for the objects without an input.
TEST(RenderInputPlanTest, TheFilesFeedTheInputsTheSceneChose) {
    LoadedScene scene;
    scene.WaveInputNames = {"Mic", "Line In"};
    scene.EnabledWaveInputNames = {"Line In"};
    scene.MidiInputNames = {"Pads"};
    RenderInputPlan plan = PlanRenderInputs(scene, "/music/song.wav", "/music/song.mid");
    EXPECT_EQ(plan.WaveNames, (std::vector<std::string>{"Mic", "Line In"}));
    EXPECT_EQ(plan.FedWave, "Line In");
    EXPECT_FALSE(plan.WaveToUnbound);
    EXPECT_EQ(plan.MidiNames, std::vector<std::string>{"Pads"});
    EXPECT_EQ(plan.FedMidi, "Pads");
    EXPECT_FALSE(plan.MidiToUnbound);

    scene = LoadedScene{};
    plan = PlanRenderInputs(scene, "/music/song.wav", "");
    EXPECT_EQ(plan.WaveNames, std::vector<std::string>{"song.wav"});
    EXPECT_EQ(plan.FedWave, "song.wav");
    EXPECT_TRUE(plan.WaveToUnbound);
    EXPECT_EQ(plan.MidiNames, std::vector<std::string>{});
    EXPECT_EQ(plan.FedMidi, "");

    // Without files the scene's inputs are still there, silent.
    scene.WaveInputNames = {"Mic"};
    scene.EnabledWaveInputNames = {"Mic"};
    plan = PlanRenderInputs(scene, "", "");
    EXPECT_EQ(plan.WaveNames, std::vector<std::string>{"Mic"});
    EXPECT_EQ(plan.FedWave, "");
}

fs::path FuzzFolder(const char* name) {
    return fs::path(__FILE__).parent_path().parent_path().parent_path() / "fuzz" / name;
}

Bytes ReadBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The fuzzers' seeds read; what they once failed on reads without harm.
TEST(RenderFuzzInputs, SeedsReadAndKeptInputsReadWithoutHarm) {
    int seeds = 0;
    for (const auto& [folder, seed] :
         {std::pair{"sound-seeds", true}, {"sound-regressions", false}}) {
        for (const auto& entry : fs::directory_iterator(FuzzFolder(folder))) {
            if (entry.path().filename() == ".gitkeep")
                continue;
            const Bytes bytes = ReadBytes(entry.path());
            std::string problem;
            const auto sound = formats::SoundFileReader::OpenBytes(bytes, problem);
            if (seed) {
                ASSERT_TRUE(sound) << entry.path() << ": " << problem;
                ++seeds;
            }
            std::uint8_t samples[512];
            for (int i = 0; sound && i < 4096 && sound->Read(samples, sizeof samples) > 0; ++i) {
            }
        }
    }
    for (const auto& [folder, seed] :
         {std::pair{"midi-seeds", true}, {"midi-regressions", false}}) {
        for (const auto& entry : fs::directory_iterator(FuzzFolder(folder))) {
            if (entry.path().filename() == ".gitkeep")
                continue;
            std::vector<MidiFileEvent> events;
            std::string problem;
            const bool read = formats::ReadMidiFileBytes(ReadBytes(entry.path()), events, problem);
            if (seed) {
                EXPECT_TRUE(read) << entry.path() << ": " << problem;
                EXPECT_FALSE(events.empty()) << entry.path();
                ++seeds;
            }
        }
    }
    EXPECT_GE(seeds, 6);
}

} // namespace
