// Live input on the desktop backend against real servers: a tone played into
// PulseAudio's null sink reaches the capture's title as the tracker's
// estimate, notes from a JACK MIDI sender reach a listener byte-exact and in
// order, and a sound server killed mid-capture or a MIDI port that goes away
// leaves the program running with the record off.
#include "tests/desktop/DesktopHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace desktop_tests {
namespace {

std::string TempPath(const std::string& name) {
    return "/tmp/vondrel-input-" + std::to_string(getpid()) + "-" + name;
}

std::vector<std::string> LinesOf(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

bool HasLine(const std::string& path, const std::string& prefix) {
    for (const std::string& line : LinesOf(path))
        if (line.rfind(prefix, 0) == 0)
            return true;
    return false;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// The estimate the tracker gives for a sine of frequency f sampled at
// 16384 Hz, whatever its loudness: over whole periods the mean |sample - 128|
// is 2a/pi and the mean |difference of neighbours| is (2a/pi) * 2 sin(pi f /
// 16384), and each block counts 63 differences against 64 samples.
double SineEstimate(double frequency) {
    return 63.0 / 64.0 * 2.0 * std::sin(3.141592653589793 * frequency / 16384.0) * 3216.990208;
}

// Writes a sine of each frequency for the seconds given, 16-bit mono at
// 48000 Hz, at half of full scale (the capture then swings 64 steps of 8
// bits around silence).
std::string WriteTone(const std::vector<double>& frequencies, double seconds) {
    const std::string path = TempPath("tone.raw");
    std::FILE* file = std::fopen(path.c_str(), "wb");
    for (double f : frequencies) {
        const int count = static_cast<int>(seconds * 48000);
        for (int i = 0; i < count; ++i) {
            const auto sample = static_cast<std::int16_t>(
                16384.0 * std::sin(2 * 3.141592653589793 * f * i / 48000));
            std::fwrite(&sample, sizeof sample, 1, file);
        }
    }
    std::fclose(file);
    return path;
}

bool SoundServerAnswers() {
    return RunCommand("pactl info >/dev/null 2>&1").has_value();
}

bool JackServerAnswers() {
    return RunCommand("jack_lsp >/dev/null 2>&1").has_value();
}

// The capture's device in the test command's server: the null sink's
// monitor, remapped as the default source.
constexpr const char* CaptureName = "Remapped";

// Whole-number titles of the helper's window, polled until the time is up.
std::vector<int> PollEstimates(pid_t pid, int milliseconds) {
    std::vector<int> values;
    for (int waited = 0; waited < milliseconds; waited += 50) {
        for (const std::string& window : FindWindows(pid, "^[0-9]+$"))
            values.push_back(std::atoi(WindowTitle(window).c_str()));
        usleep(50 * 1000);
    }
    return values;
}

// Whether at least `run` polls in a row lie within the tolerance of value.
bool HoldsNear(const std::vector<int>& values, double value, double tolerance, int run) {
    int inRow = 0;
    for (int v : values) {
        inRow = std::fabs(v - value) <= tolerance ? inRow + 1 : 0;
        if (inRow >= run)
            return true;
    }
    return false;
}

std::string Describe(const std::vector<int>& values) {
    std::string text;
    for (int v : values)
        text += std::to_string(v) + " ";
    return text;
}

// The title shows the estimate truncated; over the 1024-sample history the
// sine's 27.5 (440 Hz) or 55 (880 Hz) periods are not whole and its samples
// are rounded to 8 bits, which moves the estimate by a few tenths of a per
// cent, and the server's resampling to 16384 Hz by less. One per cent keeps
// all of that and still fails a tracker that counts the jump between blocks
// (1.6 % high) or loses the damping threshold's side.
constexpr double Tolerance = 0.01;

TEST(InputTest, AToneReachesTheTitleAsTheTrackersEstimate) {
    if (!RequireDisplay())
        return;
    ASSERT_TRUE(SoundServerAnswers()) << "the test command starts PulseAudio with a null sink";
    const std::string log = TempPath("capture.log");
    ChildProcess helper;
    ASSERT_TRUE(helper.Start({VONDREL_INPUT_HELPER, "capture", CaptureName, "8"}, log));
    ASSERT_TRUE(WaitUntil([&] { return HasLine(log, "enabled "); }, 10000));
    ASSERT_TRUE(HasLine(log, "enabled 1")) << Joined(LinesOf(log));
    const std::string tone = WriteTone({440, 880}, 2.0);
    ChildProcess player;
    ASSERT_TRUE(player.Start({"pacat", "--playback", "--raw", "--format=s16le", "--rate=48000",
                              "--channels=1", "--latency-msec=20", tone},
                             TempPath("pacat.log")));
    const std::vector<int> estimates = PollEstimates(helper.Pid(), 4500);
    player.WaitForExit(5000);
    std::remove(tone.c_str());
    for (double f : {440.0, 880.0}) {
        const double expected = SineEstimate(f);
        EXPECT_TRUE(HoldsNear(estimates, expected, expected * Tolerance, 5))
            << f << " Hz should read " << expected << "; titles: " << Describe(estimates);
    }
    // It ends by itself, capture stopped before its record went.
    EXPECT_EQ(helper.WaitForExit(15000), std::optional<int>(0)) << Joined(LinesOf(log));
}

// A PulseAudio server of the test's own, to be killed under a capture.
class OwnSoundServer {
  public:
    bool Start() {
        Runtime = TempPath("pulse");
        RunCommand("mkdir -p " + Runtime);
        const std::string env = "HOME=" + Runtime + " XDG_RUNTIME_DIR=" + Runtime +
                                " PULSE_RUNTIME_PATH=" + Runtime + " PULSE_STATE_PATH=" + Runtime;
        if (!Server.Start({"sh", "-c",
                           "exec env " + env +
                               " pulseaudio --daemonize=no --exit-idle-time=-1 -n"
                               " --load='module-native-protocol-unix auth-anonymous=1 socket=" +
                               Runtime +
                               "/native' --load='module-null-sink sink_name=own_null'"
                               " --load='module-remap-source master=own_null.monitor "
                               "source_name=own_capture'"},
                          Runtime + ".log"))
            return false;
        Address = "unix:" + Runtime + "/native";
        return WaitUntil(
            [&] {
                return RunCommand("PULSE_SERVER=" + Address +
                                  " pactl set-default-source own_capture")
                    .has_value();
            },
            10000);
    }
    ~OwnSoundServer() {
        Server.Stop();
        RunCommand("rm -rf " + Runtime);
    }
    ChildProcess Server;
    std::string Runtime;
    std::string Address;
};

TEST(InputTest, ASoundServerKilledMidCaptureLeavesTheRecordOff) {
    if (!RequireDisplay())
        return;
    OwnSoundServer server;
    ASSERT_TRUE(server.Start()) << "cannot start a PulseAudio server of the test's own";
    const std::string log = TempPath("killed.log");
    ChildProcess helper;
    ASSERT_TRUE(helper.Start({VONDREL_INPUT_HELPER, "capture", CaptureName, "6"}, log,
                             {"PULSE_SERVER=" + server.Address}));
    ASSERT_TRUE(WaitUntil([&] { return HasLine(log, "enabled "); }, 10000));
    ASSERT_TRUE(HasLine(log, "enabled 1")) << Joined(LinesOf(log));
    usleep(500 * 1000);
    kill(server.Server.Pid(), SIGKILL);
    EXPECT_EQ(helper.WaitForExit(15000), std::optional<int>(0)) << Joined(LinesOf(log));
    const std::vector<std::string> lines = LinesOf(log);
    EXPECT_TRUE(HasLine(log, "box [Remapped")) << Joined(lines);
    EXPECT_TRUE(HasLine(log, "enabled 0")) << Joined(lines);
    EXPECT_FALSE(lines.empty() || lines.back() != "done") << Joined(lines);
}

// Note on, a note on with velocity 0, a note off on channel 10, a control
// change and a two-byte program change.
const std::vector<std::string> SentMessages = {"7f3c90", "003c90", "403c89", "0507b0", "0007c5",
                                               "643e99", "003e89", "012490", "7f2490", "002490"};

TEST(InputTest, JackNotesReachAListenerByteExactAndInOrder) {
    if (!RequireDisplay())
        return;
    ASSERT_TRUE(JackServerAnswers()) << "the test command starts JACK (JACK_DEFAULT_SERVER)";
    const std::string client = "vondrel-notes-" + std::to_string(getpid());
    std::vector<std::string> argv = {VONDREL_JACK_SENDER, client, "3"};
    argv.insert(argv.end(), SentMessages.begin(), SentMessages.end());
    ChildProcess sender;
    const std::string senderLog = TempPath("sender.log");
    ASSERT_TRUE(sender.Start(argv, senderLog));
    ASSERT_TRUE(WaitUntil([&] { return HasLine(senderLog, "ready"); }, 10000));
    const std::string log = TempPath("notes.log");
    ChildProcess helper;
    ASSERT_TRUE(helper.Start(
        {VONDREL_INPUT_HELPER, "midi", client + ":out", std::to_string(SentMessages.size()), "10"},
        log));
    EXPECT_EQ(helper.WaitForExit(15000), std::optional<int>(0));
    std::vector<std::string> received;
    for (const std::string& line : LinesOf(log))
        if (line.rfind("message ", 0) == 0)
            received.push_back(line.substr(8));
    EXPECT_EQ(received, SentMessages) << Joined(LinesOf(log));
    EXPECT_TRUE(HasLine(log, "enabled 1"));
}

TEST(InputTest, AMidiPortThatGoesAwayLeavesTheRecordOff) {
    if (!RequireDisplay())
        return;
    ASSERT_TRUE(JackServerAnswers()) << "the test command starts JACK (JACK_DEFAULT_SERVER)";
    const std::string client = "vondrel-gone-" + std::to_string(getpid());
    ChildProcess sender;
    const std::string senderLog = TempPath("gone-sender.log");
    ASSERT_TRUE(sender.Start({VONDREL_JACK_SENDER, client, "0.5", "7f3c90"}, senderLog));
    ASSERT_TRUE(WaitUntil([&] { return HasLine(senderLog, "ready"); }, 10000));
    const std::string log = TempPath("gone.log");
    ChildProcess helper;
    ASSERT_TRUE(helper.Start({VONDREL_INPUT_HELPER, "midi", client + ":out", "0", "5"}, log));
    EXPECT_EQ(helper.WaitForExit(15000), std::optional<int>(0)) << Joined(LinesOf(log));
    const std::vector<std::string> lines = LinesOf(log);
    EXPECT_TRUE(HasLine(log, "message 7f3c90")) << Joined(lines);
    EXPECT_TRUE(HasLine(log, "box [" + client + ":out]: Device stopped recording"))
        << Joined(lines);
    EXPECT_TRUE(HasLine(log, "enabled 0")) << Joined(lines);
    EXPECT_EQ(lines.empty() ? "" : lines.back(), "done");
}

// The figures of the helper's "flood" line, by name.
std::map<std::string, double> FloodFigures(const std::string& path) {
    std::map<std::string, double> figures;
    for (const std::string& line : LinesOf(path)) {
        if (line.rfind("flood ", 0) != 0)
            continue;
        std::istringstream words(line.substr(6));
        std::string name;
        double value = 0;
        while (words >> name >> value)
            figures[name] = value;
    }
    return figures;
}

// 10,000 notes a second for 30 seconds from a JACK sender through a real port
// into a listener drained by frames at 60 a second: every one arrives, in
// order, none is dropped from the listener's queue, and the frames keep
// coming meanwhile.
TEST(InputTest, AFloodOfJackNotesArrivesWholeAndInOrderWhileFramesGoOn) {
    if (!RequireDisplay())
        return;
    ASSERT_TRUE(JackServerAnswers()) << "the test command starts JACK (JACK_DEFAULT_SERVER)";
    constexpr int Rate = 10000;
    constexpr int Seconds = 30;
    constexpr int Total = Rate * Seconds;
    const std::string client = "vondrel-flood-" + std::to_string(getpid());
    ChildProcess sender;
    const std::string senderLog = TempPath("flood-sender.log");
    ASSERT_TRUE(sender.Start(
        {VONDREL_JACK_SENDER, "--flood", client, std::to_string(Rate), std::to_string(Seconds)},
        senderLog));
    ASSERT_TRUE(WaitUntil([&] { return HasLine(senderLog, "ready"); }, 10000));
    const std::string log = TempPath("flood.log");
    ChildProcess helper;
    ASSERT_TRUE(helper.Start(
        {VONDREL_INPUT_HELPER, "flood", client + ":out", std::to_string(Total), "50"}, log));
    EXPECT_EQ(helper.WaitForExit(70000), std::optional<int>(0)) << Joined(LinesOf(log));
    EXPECT_EQ(sender.WaitForExit(10000), std::optional<int>(0));
    EXPECT_TRUE(HasLine(senderLog, "sent " + std::to_string(Total) + " overflows 0"))
        << Joined(LinesOf(senderLog));
    std::map<std::string, double> figures = FloodFigures(log);
    std::printf("%s", Joined(LinesOf(log)).c_str());
    EXPECT_EQ(figures["received"], Total) << Joined(LinesOf(log));
    EXPECT_EQ(figures["out-of-order"], 0);
    EXPECT_EQ(figures["dropped"], 0);
    // Frames at 60 a second over the flood, a tenth of them allowed to slip.
    EXPECT_GE(figures["frames"], 0.9 * 60 * Seconds);
    EXPECT_LT(figures["longest-gap-ms"], 500);
}

} // namespace
} // namespace desktop_tests
