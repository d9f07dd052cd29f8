// Tones through the sound server: a null sink's monitor is recorded while a
// program plays them, and the recording's pitches are measured.
#include "tests/desktop/DesktopHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace desktop_tests {
namespace {

constexpr int SampleRate = 48000;
// Pitch is measured over 50 ms windows.
constexpr int Window = SampleRate / 20;
constexpr double LoudRms = 1000.0;

std::string TempPath(const std::string& name) {
    return "/tmp/vondrel-tones-" + std::to_string(getpid()) + "-" + name;
}

std::vector<std::int16_t> LoadSamples(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    std::vector<std::int16_t> samples(bytes.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                               (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    return samples;
}

// The pitch of each loud window in order, from its zero crossings.
std::vector<double> LoudPitches(const std::vector<std::int16_t>& samples) {
    std::vector<double> pitches;
    for (std::size_t start = 0; start + Window <= samples.size(); start += Window) {
        double energy = 0;
        int crossings = 0;
        for (std::size_t i = start; i < start + Window; ++i) {
            energy += double(samples[i]) * samples[i];
            if (i > start && (samples[i] < 0) != (samples[i - 1] < 0))
                ++crossings;
        }
        if (std::sqrt(energy / Window) >= LoudRms)
            pitches.push_back(crossings / 2.0 * SampleRate / Window);
    }
    return pitches;
}

bool Near(double pitch, double expected) {
    return std::fabs(pitch - expected) <= expected * 0.04;
}

std::string Describe(const std::vector<double>& pitches) {
    std::string text;
    for (double p : pitches)
        text += std::to_string(static_cast<int>(p)) + " ";
    return text.empty() ? "(silence)" : text;
}

bool SoundServerAnswers() {
    return RunCommand("pactl info >/dev/null 2>&1").has_value();
}

TEST(ToneTest, TonesPlayAtTheirPitchesInTheOrderAsked) {
    if (!RequireDisplay())
        return;
    ASSERT_TRUE(SoundServerAnswers())
        << "no sound server answers (PULSE_SERVER=" << (getenv("PULSE_SERVER") ?: "")
        << "): the test command starts PulseAudio with a null sink as the default sink";
    // A silent stream keeps the null sink delivering in small steps, so the
    // recording follows the tones closely.
    ChildProcess silence;
    ASSERT_TRUE(
        silence.Start({"sh", "-c", "exec pacat --playback --latency-msec=20 --raw </dev/zero"},
                      TempPath("silence.log")));
    std::string raw = TempPath("recording.raw");
    ChildProcess recorder;
    ASSERT_TRUE(recorder.Start(
        {"sh", "-c",
         "exec parec --raw --latency-msec=20 --format=s16le --rate=" + std::to_string(SampleRate) +
             " --channels=1 -d @DEFAULT_MONITOR@ " + raw + " 2>/dev/null"},
        TempPath("parec.log")));
    usleep(400 * 1000);
    ChildProcess program;
    ASSERT_TRUE(program.Start({VONDREL_HELPER_BINARY, "tones"}, TempPath("program.log")));
    EXPECT_EQ(program.WaitForExit(15000), std::optional<int>(0));
    usleep(400 * 1000);
    recorder.Stop();
    silence.Stop();

    std::vector<double> pitches = LoudPitches(LoadSamples(raw));
    std::remove(raw.c_str());
    // 440 Hz for 300 ms, 1000 Hz for 300 ms, then the default beep (800 Hz,
    // 150 ms); a window across a change of pitch measures neither, and on a
    // busy machine a short gap between two tones spoils one or two more.
    constexpr std::size_t MostSpoiledWindows = 3;
    const double expected[] = {440, 1000, 800};
    const int leastWindows[] = {4, 4, 2};
    std::size_t at = 0;
    for (int tone = 0; tone < 3; ++tone) {
        for (std::size_t spoiled = 0; at < pitches.size() && !Near(pitches[at], expected[tone]) &&
                                      spoiled < MostSpoiledWindows;
             ++spoiled)
            ++at;
        int windows = 0;
        while (at < pitches.size() && Near(pitches[at], expected[tone])) {
            ++windows;
            ++at;
        }
        EXPECT_GE(windows, leastWindows[tone])
            << expected[tone] << " Hz missing or short; loud windows: " << Describe(pitches);
    }
    // The last tone's fade may spoil a window or two after it.
    EXPECT_LE(pitches.size(), at + 2) << "more sound than the tones: " << Describe(pitches);
}

// A sound server that takes connections and never answers: the socket
// listens, and nobody reads what arrives.
class MuteSoundServer {
  public:
    MuteSoundServer() : Path(TempPath("mute.sock")) {
        std::remove(Path.c_str());
        Socket = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", Path.c_str());
        Listening = Socket >= 0 &&
                    bind(Socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                    listen(Socket, 16) == 0;
    }
    ~MuteSoundServer() {
        if (Socket >= 0)
            close(Socket);
        std::remove(Path.c_str());
    }
    std::string Path;
    int Socket = -1;
    bool Listening = false;
};

// Without a sound server the tones are dropped: the program neither fails
// nor waits for one, not even for a server that never answers (the sound
// library waits half a minute for that one).
TEST(ToneTest, WithoutASoundServerTheProgramStaysSilentAndEnds) {
    if (!RequireDisplay())
        return;
    MuteSoundServer mute;
    ASSERT_TRUE(mute.Listening);
    const std::vector<std::vector<std::string>> settings = {
        {"PULSE_SERVER=unix:/nonexistent/vondrel-no-server", "SDL_AUDIODRIVER=pulseaudio"},
        {"PULSE_SERVER=unix:" + mute.Path, "SDL_AUDIODRIVER=pulseaudio"},
        {"SDL_AUDIODRIVER=no-such-driver"},
        {"SDL_AUDIODRIVER=dummy"},
    };
    for (const std::vector<std::string>& environment : settings) {
        SCOPED_TRACE(environment.front());
        ChildProcess program;
        std::string log = TempPath("silent.log");
        ASSERT_TRUE(program.Start({VONDREL_HELPER_BINARY, "tones"}, log, environment));
        // The program runs its loop for 1.8 s, then ends.
        EXPECT_EQ(program.WaitForExit(10000), std::optional<int>(0));
        std::ifstream file(log);
        std::string last, line;
        while (std::getline(file, line))
            last = line;
        EXPECT_EQ(last, "done");
        std::remove(log.c_str());
    }
}

} // namespace
} // namespace desktop_tests
