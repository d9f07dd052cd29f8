// Live input on the desktop backend against real servers: a tone played into
// PulseAudio's null sink reaches the capture's title as the tracker's
// estimate, notes from a JACK MIDI sender reach a listener byte-exact and in
// order, its control changes drive and bind a Controller, and a sound server killed mid-capture or
// a MIDI port that goes away leaves the program running with the record off.
#include "tests/desktop/DesktopHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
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

// What the analysis heard, each line of an "analyse" helper's log.
struct Heard {
    double Level = 0, Tempo = 0;
    unsigned long long Beats = 0, LastBeat = 0;
    double Pitch = 0;
    unsigned long long Samples = 0;
};
std::vector<Heard> HeardLines(const std::string& path) {
    std::vector<Heard> heard;
    for (const std::string& line : LinesOf(path)) {
        Heard h;
        if (std::sscanf(line.c_str(), "heard %lf %lf %llu %llu %lf %llu", &h.Level, &h.Tempo,
                        &h.Beats, &h.LastBeat, &h.Pitch, &h.Samples) == 6)
            heard.push_back(h);
    }
    return heard;
}

// Plays the sound (16-bit mono at 48000 Hz, values within -1 to 1) into the
// null sink while an "analyse" helper listens; answers what it heard.
std::vector<Heard> AnalyseWhilePlaying(const std::vector<double>& sound, const char* method) {
    const std::string log = TempPath(std::string("analyse-") + method + ".log");
    ChildProcess helper;
    const double seconds = double(sound.size()) / 48000 + 2;
    if (!helper.Start(
            {VONDREL_INPUT_HELPER, "analyse", CaptureName, std::to_string(seconds), method}, log))
        return {};
    if (!WaitUntil([&] { return HasLine(log, "enabled "); }, 10000) || !HasLine(log, "enabled 1"))
        return {};
    const std::string path = TempPath("sound.raw");
    std::FILE* file = std::fopen(path.c_str(), "wb");
    for (double value : sound) {
        const auto sample = static_cast<std::int16_t>(std::lround(value * 32767));
        std::fwrite(&sample, sizeof sample, 1, file);
    }
    std::fclose(file);
    ChildProcess player;
    player.Start({"pacat", "--playback", "--raw", "--format=s16le", "--rate=48000", "--channels=1",
                  "--latency-msec=20", path},
                 TempPath("pacat.log"));
    player.WaitForExit(int(seconds * 1000) + 5000);
    EXPECT_EQ(helper.WaitForExit(int(seconds * 1000) + 15000), std::optional<int>(0))
        << Joined(LinesOf(log));
    std::remove(path.c_str());
    return HeardLines(log);
}

template <typename Wave> std::vector<double> Sound(double seconds, Wave wave) {
    std::vector<double> sound(static_cast<std::size_t>(seconds * 48000));
    for (std::size_t i = 0; i < sound.size(); ++i)
        sound[i] = wave(double(i) / 48000);
    return sound;
}

// Whether at least `run` lines in a row hold.
template <typename Holds> bool RunOf(const std::vector<Heard>& heard, int run, Holds holds) {
    int inRow = 0;
    for (const Heard& h : heard) {
        inRow = holds(h) ? inRow + 1 : 0;
        if (inRow >= run)
            return true;
    }
    return false;
}

// A click track at 120 a minute through the sound server: the tempo is found
// within 8 s of the first click, and every beat after lies within 30 ms of a
// click (counted in the capture's own samples from the first click heard).
TEST(InputTest, AClickTrackGivesItsTempoWithBeatsAtTheClicks) {
    if (!RequireDisplay())
        return;
    ASSERT_TRUE(SoundServerAnswers()) << "the test command starts PulseAudio with a null sink";
    const std::vector<Heard> heard = AnalyseWhilePlaying(
        Sound(10,
              [](double t) {
                  // 30 ms long: the sound server hands the capture its
                  // samples in bursts, and the level a line reads is the
                  // last block's of the last burst, so a shorter click can
                  // fall between what the lines read, at every beat alike.
                  const double since = std::fmod(t, 0.5);
                  return since < 0.03
                             ? 0.8 * std::sin(2 * 3.141592653589793 * 1000 * t) * (1 - since / 0.03)
                             : 0.0;
              }),
        "classic");
    ASSERT_FALSE(heard.empty());
    // The first click: the first line loud enough; its block's start, less
    // the 20 ms between two lines.
    std::size_t first = 0;
    while (first < heard.size() && heard[first].Level < -30)
        ++first;
    ASSERT_LT(first, heard.size()) << "no click heard";
    const double clickStart = double(heard[first].Samples) - 64 - 0.02 * 16384;
    bool found = false;
    unsigned long long seen = 0;
    int checked = 0;
    for (std::size_t i = first; i < heard.size(); ++i) {
        const Heard& h = heard[i];
        if (!found && std::fabs(h.Tempo - 120) <= 1) {
            found = true;
            EXPECT_LE((double(h.Samples) - clickStart) / 16384, 8.0 + 0.05);
        }
        if (!found || h.Beats == seen)
            continue;
        seen = h.Beats;
        const double at = (double(h.LastBeat) - clickStart) / 16384;
        const double off = at - std::round(at / 0.5) * 0.5;
        // The first click's place is known to a line's 20 ms.
        EXPECT_LE(std::fabs(off), 0.030 + 0.020) << "beat at " << at << " s";
        ++checked;
    }
    EXPECT_TRUE(found) << "no tempo of 120";
    EXPECT_GE(checked, 3);
}

// A tone at -6 dBFS, then at -30 dBFS: the level of each within a dB; and
// its accurate pitch within 1 % of 440 Hz.
TEST(InputTest, AToneGivesItsLevelAndItsAccuratePitch) {
    if (!RequireDisplay())
        return;
    ASSERT_TRUE(SoundServerAnswers()) << "the test command starts PulseAudio with a null sink";
    const std::vector<Heard> heard =
        AnalyseWhilePlaying(Sound(3,
                                  [](double t) {
                                      const double peak = t < 1.5 ? 0.5012 : 0.03162;
                                      return peak * std::sin(2 * 3.141592653589793 * 440 * t);
                                  }),
                            "accurate");
    EXPECT_TRUE(RunOf(heard, 10, [](const Heard& h) { return std::fabs(h.Level + 6) <= 1; }));
    EXPECT_TRUE(RunOf(heard, 10, [](const Heard& h) { return std::fabs(h.Level + 30) <= 1; }));
    EXPECT_TRUE(RunOf(heard, 10, [](const Heard& h) { return std::fabs(h.Pitch - 440) <= 4.4; }));
}

// A JACK sender's clock at 100 beats a minute, as a sequencer sends it: the
// Beat modifier finds 100 +- 0.5 within 2 s of the first clock and keeps it;
// the stop at 2.7 s (four beats and a half) holds the phase, and the start
// 0.5 s later takes it back to the first beat.
TEST(InputTest, AJackClockGivesABeatModifierItsTempoStopHoldsAndStartResets) {
    if (!RequireDisplay())
        return;
    ASSERT_TRUE(JackServerAnswers()) << "the test command starts JACK (JACK_DEFAULT_SERVER)";
    const std::string client = "vondrel-clock-" + std::to_string(getpid());
    ChildProcess sender;
    const std::string senderLog = TempPath("clock-sender.log");
    ASSERT_TRUE(sender.Start({VONDREL_JACK_SENDER, "--clock", client, "100"}, senderLog));
    ASSERT_TRUE(WaitUntil([&] { return HasLine(senderLog, "ready"); }, 10000));
    const std::string log = TempPath("clock.log");
    ChildProcess helper;
    ASSERT_TRUE(helper.Start({VONDREL_INPUT_HELPER, "clock", client + ":out", "7"}, log));
    EXPECT_EQ(helper.WaitForExit(15000), std::optional<int>(0)) << Joined(LinesOf(log));
    struct Seen {
        double Ms, Tempo, Phase;
    };
    std::vector<Seen> seen;
    for (const std::string& line : LinesOf(log)) {
        Seen s{};
        if (std::sscanf(line.c_str(), "beat %lf %lf %lf", &s.Ms, &s.Tempo, &s.Phase) == 3)
            seen.push_back(s);
    }
    // The start: the first line past the first beat's clock (the phase
    // moves only at the clocks here), less a line's 20 ms and a clock's 25.
    std::size_t first = 0;
    while (first < seen.size() && seen[first].Phase == 0)
        ++first;
    ASSERT_LT(first, seen.size()) << Joined(LinesOf(log));
    const double start = seen[first].Ms - 20 - 25;
    const auto during = [&](double from, double to) {
        std::vector<Seen> lines;
        for (const Seen& s : seen)
            if (s.Ms - start >= from * 1000 && s.Ms - start <= to * 1000)
                lines.push_back(s);
        return lines;
    };
    for (const Seen& s : during(2.0, 4.5))
        EXPECT_NEAR(s.Tempo, 100.0, 0.5) << "at " << (s.Ms - start) / 1000 << " s";
    const std::vector<Seen> stopped = during(2.8, 3.1);
    ASSERT_FALSE(stopped.empty());
    for (const Seen& s : stopped)
        EXPECT_EQ(s.Phase, stopped.front().Phase) << "held while stopped";
    EXPECT_NEAR(stopped.front().Phase, 0.5, 0.1) << "four beats and a half, over four";
    const std::vector<Seen> restarted = during(3.2, 3.4);
    ASSERT_FALSE(restarted.empty());
    double lowest = 4;
    for (const Seen& s : restarted)
        lowest = std::min(lowest, s.Phase);
    EXPECT_LT(lowest, 0.2) << "the start takes the phase back to the first beat";
    sender.WaitForExit(10000);
}

// How many lines of the log start so.
int CountLines(const std::string& path, const std::string& prefix) {
    int count = 0;
    for (const std::string& line : LinesOf(path))
        count += line.rfind(prefix, 0) == 0 ? 1 : 0;
    return count;
}

// A server of the test's own, to be killed and started again under the same
// name: each start is a process of its own.
class OwnServer {
  public:
    ~OwnServer() { Stop(); }
    bool Start(const std::vector<std::string>& argv, const std::string& log) {
        Runs.push_back(std::make_unique<ChildProcess>());
        Killed = false;
        return Runs.back()->Start(argv, log + "." + std::to_string(Runs.size()));
    }
    void Kill() {
        kill(Runs.back()->Pid(), SIGKILL);
        Runs.back()->WaitForExit(5000);
        Killed = true;
    }
    // Asks the running one to end, giving it time to leave cleanly.
    void Stop() {
        if (!Runs.empty() && !Killed) {
            kill(Runs.back()->Pid(), SIGTERM);
            Runs.back()->WaitForExit(10000);
        }
        for (auto& run : Runs)
            run->Stop();
    }
    // The last start was killed.
    bool Killed = false;

  private:
    std::vector<std::unique_ptr<ChildProcess>> Runs;
};

// A PulseAudio server of the test's own with a null sink whose monitor is
// remapped as the default capture device, as in the test command's.
class OwnSoundServer {
  public:
    OwnSoundServer() : Runtime(TempPath("pulse")), Address("unix:" + Runtime + "/native") {
        RunCommand("mkdir -p " + Runtime);
    }
    ~OwnSoundServer() { RunCommand("rm -rf " + Runtime); }
    bool Start() {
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
        return WaitUntil([&] { return Pactl("set-default-source own_capture").has_value(); },
                         10000);
    }
    std::optional<std::string> Pactl(const std::string& arguments) const {
        return RunCommand("PULSE_SERVER=" + Address + " pactl " + arguments + " 2>/dev/null");
    }
    // Noise into the null sink, so the capture measures a pitch.
    bool PlayNoise(ChildProcess& player) const {
        return player.Start({"pacat", "--playback", "--server=" + Address, "--device=own_null",
                             "--raw", "--format=u8", "--rate=16384", "--channels=1",
                             "--volume=32768", "/dev/urandom"},
                            Runtime + "-noise.log");
    }
    OwnServer Server;
    std::string Runtime;
    std::string Address;
};

// Whether the helper's window shows an estimate above 100 Hz within the time:
// its capture measures the noise.
bool MeasuresNoise(pid_t helper, int milliseconds) {
    return WaitUntil(
        [&] {
            for (int value : PollEstimates(helper, 50))
                if (value > 100)
                    return true;
            return false;
        },
        milliseconds);
}

// What a user sees when a capture's sound goes: the box once, naming the
// device, and the record off; then, with the sound back, ticking "Enabled"
// captures again.
void ExpectLossOnceThenCaptureAgain(OwnSoundServer& server, ChildProcess& helper,
                                    const std::string& log, const std::string& again,
                                    const std::function<void()>& bringBack) {
    ASSERT_TRUE(WaitUntil([&] { return HasLine(log, "enabled 0"); }, 10000))
        << Joined(LinesOf(log));
    // The program keeps running, and a second box never follows.
    usleep(1500 * 1000);
    EXPECT_TRUE(HasLine(log, "box [Remapped Monitor of Null Output]: Device stopped recording"))
        << Joined(LinesOf(log));
    bringBack();
    ChildProcess noise;
    ASSERT_TRUE(server.PlayNoise(noise));
    RunCommand("touch " + again);
    ASSERT_TRUE(WaitUntil([&] { return HasLine(log, "ticked "); }, 10000)) << Joined(LinesOf(log));
    EXPECT_TRUE(HasLine(log, "ticked 1")) << Joined(LinesOf(log));
    EXPECT_TRUE(MeasuresNoise(helper.Pid(), 6000)) << "no sound measured after ticking again";
    EXPECT_EQ(helper.WaitForExit(20000), std::optional<int>(0)) << Joined(LinesOf(log));
    EXPECT_EQ(CountLines(log, "box "), 1) << Joined(LinesOf(log));
    EXPECT_EQ(LinesOf(log).back(), "done");
    std::remove(again.c_str());
}

TEST(InputTest, ASoundServerKilledMidCaptureLeavesTheRecordOffUntilTickedAgain) {
    if (!RequireDisplay())
        return;
    OwnSoundServer server;
    ASSERT_TRUE(server.Start()) << "cannot start a PulseAudio server of the test's own";
    const std::string log = TempPath("killed.log");
    const std::string again = TempPath("killed.again");
    ChildProcess helper;
    ASSERT_TRUE(helper.Start({VONDREL_INPUT_HELPER, "capture", CaptureName, "12", again}, log,
                             {"PULSE_SERVER=" + server.Address}));
    ASSERT_TRUE(WaitUntil([&] { return HasLine(log, "enabled "); }, 10000));
    ASSERT_TRUE(HasLine(log, "enabled 1")) << Joined(LinesOf(log));
    usleep(500 * 1000);
    server.Server.Kill();
    ExpectLossOnceThenCaptureAgain(server, helper, log, again,
                                   [&] { ASSERT_TRUE(server.Start()) << "no restart"; });
}

TEST(InputTest, ACaptureDeviceRemovedLeavesTheRecordOffUntilItIsBackAndTicked) {
    if (!RequireDisplay())
        return;
    OwnSoundServer server;
    ASSERT_TRUE(server.Start()) << "cannot start a PulseAudio server of the test's own";
    const std::string log = TempPath("removed.log");
    const std::string again = TempPath("removed.again");
    ChildProcess helper;
    ASSERT_TRUE(helper.Start({VONDREL_INPUT_HELPER, "capture", CaptureName, "12", again}, log,
                             {"PULSE_SERVER=" + server.Address}));
    ASSERT_TRUE(WaitUntil([&] { return HasLine(log, "enabled "); }, 10000));
    ASSERT_TRUE(HasLine(log, "enabled 1")) << Joined(LinesOf(log));
    usleep(500 * 1000);
    // The remapped source is the capture device: unplugged, then plugged in.
    ASSERT_TRUE(server.Pactl("unload-module module-remap-source"));
    ExpectLossOnceThenCaptureAgain(server, helper, log, again, [&] {
        ASSERT_TRUE(server.Pactl("load-module module-remap-source master=own_null.monitor "
                                 "source_name=own_capture"));
    });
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

// Program change 2 from a JACK sender chooses the third preset, and its
// glide takes the scene's 2 s of frame time, frame by frame.
TEST(InputTest, AJackProgramChangeChoosesTheThirdPresetAndGlidesForTheGlideTime) {
    if (!RequireDisplay())
        return;
    ASSERT_TRUE(JackServerAnswers()) << "the test command starts JACK (JACK_DEFAULT_SERVER)";
    const std::string client = "vondrel-presets-" + std::to_string(getpid());
    ChildProcess sender;
    const std::string senderLog = TempPath("presets-sender.log");
    ASSERT_TRUE(sender.Start({VONDREL_JACK_SENDER, client, "3", "0002c0"}, senderLog));
    ASSERT_TRUE(WaitUntil([&] { return HasLine(senderLog, "ready"); }, 10000));
    const std::string log = TempPath("presets.log");
    ChildProcess helper;
    ASSERT_TRUE(helper.Start({VONDREL_INPUT_HELPER, "presets", client + ":out", "10"}, log));
    EXPECT_EQ(helper.WaitForExit(15000), std::optional<int>(0)) << Joined(LinesOf(log));
    const std::vector<std::string> lines = LinesOf(log);
    int frames = 0;
    double last = 0;
    for (const std::string& line : lines) {
        int preset = 0;
        double seconds = 0, share = 0;
        if (std::sscanf(line.c_str(), "preset %d %lf %lf", &preset, &seconds, &share) != 3)
            continue;
        ++frames;
        EXPECT_EQ(preset, 3) << line;
        EXPECT_NEAR(share, std::min(1.0, seconds / 2), 1e-6) << line;
        last = seconds;
    }
    EXPECT_GT(frames, 10) << Joined(lines);
    EXPECT_TRUE(HasLine(log, "glided")) << Joined(lines);
    EXPECT_GE(last, 2.0) << "the glide ended before 2 s of frames";
    sender.WaitForExit(10000);
}

// What the helper's Controller showed in each frame.
struct ControllerFrame {
    double Seconds, Output, Target;
    int Channel, Source, Learning;
};

// Runs a JACK sender of the messages and the helper's Controller on its
// port; answers the helper's frames.
std::vector<ControllerFrame> RunController(const std::string& name,
                                           const std::vector<std::string>& messages,
                                           const std::vector<std::string>& mode) {
    const std::string client = "vondrel-" + name + "-" + std::to_string(getpid());
    std::vector<std::string> argv = {VONDREL_JACK_SENDER, client, "3"};
    argv.insert(argv.end(), messages.begin(), messages.end());
    ChildProcess sender;
    const std::string senderLog = TempPath(name + "-sender.log");
    EXPECT_TRUE(sender.Start(argv, senderLog));
    EXPECT_TRUE(WaitUntil([&] { return HasLine(senderLog, "ready"); }, 10000));
    const std::string log = TempPath(name + ".log");
    std::vector<std::string> helperArgv = {VONDREL_INPUT_HELPER, "controller", client + ":out"};
    helperArgv.insert(helperArgv.end(), mode.begin(), mode.end());
    ChildProcess helper;
    EXPECT_TRUE(helper.Start(helperArgv, log));
    EXPECT_EQ(helper.WaitForExit(20000), std::optional<int>(0)) << Joined(LinesOf(log));
    EXPECT_TRUE(HasLine(log, "enabled 1")) << Joined(LinesOf(log));
    std::vector<ControllerFrame> frames;
    for (const std::string& line : LinesOf(log)) {
        ControllerFrame f{};
        if (std::sscanf(line.c_str(), "controller %lf %lf %lf %d %d %d", &f.Seconds, &f.Output,
                        &f.Target, &f.Channel, &f.Source, &f.Learning) == 6)
            frames.push_back(f);
    }
    return frames;
}

// Control 7 on channel 1 from 0 to 127, one message a JACK cycle, into a
// Controller from 2 to 5 gliding 0.25 s: it starts at 2, only rises, and is
// at 5 within the Glide time (on its frame clock) of the 127 arriving.
TEST(InputTest, AJackControlSweepTakesAControllerFromLowToHighWithinItsGlide) {
    if (!RequireDisplay())
        return;
    ASSERT_TRUE(JackServerAnswers()) << "the test command starts JACK (JACK_DEFAULT_SERVER)";
    std::vector<std::string> sweep;
    for (int value = 0; value <= 127; ++value) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%02x07b0", value);
        sweep.push_back(hex);
    }
    const std::vector<ControllerFrame> frames = RunController("sweep", sweep, {"6", "0.25"});
    ASSERT_GT(frames.size(), 60u);
    EXPECT_EQ(frames.front().Output, 2.0) << "Low Param before the first message";
    double last = 2.0;
    for (const ControllerFrame& f : frames) {
        ASSERT_GE(f.Output, last) << "at " << f.Seconds << " s";
        last = f.Output;
    }
    EXPECT_EQ(frames.back().Output, 5.0);
    const auto top = std::find_if(frames.begin(), frames.end(),
                                  [](const ControllerFrame& f) { return f.Target == 5.0; });
    const auto there = std::find_if(frames.begin(), frames.end(),
                                    [](const ControllerFrame& f) { return f.Output == 5.0; });
    ASSERT_NE(top, frames.end());
    ASSERT_NE(there, frames.end());
    EXPECT_LE(there->Seconds - top->Seconds, 0.25 + 1e-6);
    EXPECT_GT(there->Seconds - top->Seconds, 0.25 - 0.1) << "it glides, it does not jump";
}

// Learning from the start, control 21 on channel 3 binds the Controller;
// control 7 on channel 1 then moves nothing, and control 21 does.
TEST(InputTest, AJackControlChangeLearntBindsAControllerAndTheOldOneDoesNothing) {
    if (!RequireDisplay())
        return;
    ASSERT_TRUE(JackServerAnswers()) << "the test command starts JACK (JACK_DEFAULT_SERVER)";
    const std::vector<ControllerFrame> frames =
        RunController("learn", {"4015b2", "7f07b0", "0007b0", "7f15b2"}, {"5", "0", "learn"});
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.front().Learning, 1);
    EXPECT_EQ(frames.front().Output, 2.0);
    const ControllerFrame& end = frames.back();
    EXPECT_EQ(end.Learning, 0);
    EXPECT_EQ(end.Channel, 3);
    EXPECT_EQ(end.Source, 21);
    EXPECT_EQ(end.Output, 5.0);
    // 2 until the binding message, then its value, then 5; never back at 2
    // (control 7 at 0) nor at 5 before control 21 at 127.
    const double bound = 2.0 + 3.0 * 64 / 127;
    bool moved = false;
    for (const ControllerFrame& f : frames) {
        if (f.Output != 2.0)
            moved = true;
        if (moved) {
            EXPECT_TRUE(std::abs(f.Output - bound) < 1e-6 || f.Output == 5.0)
                << f.Output << " at " << f.Seconds << " s";
        }
    }
    EXPECT_TRUE(moved);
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
    EXPECT_EQ(CountLines(log, "box "), 1) << Joined(lines);
    EXPECT_TRUE(HasLine(log, "enabled 0")) << Joined(lines);
    EXPECT_EQ(lines.empty() ? "" : lines.back(), "done");
}

// A JACK server of the test's own, under a name of its own, to be killed and
// started again.
class OwnJackServer {
  public:
    OwnJackServer() : Name("vondrel-own-" + std::to_string(getpid())) {}
    // A killed JACK server leaves its place in the machine's table of JACK
    // servers (eight at the most), which only a server of the same name takes
    // back: one is started under the name and stopped, so no place is lost.
    ~OwnJackServer() {
        if (Server.Killed && Start())
            Server.Stop();
    }
    bool Start() {
        return Server.Start({"jackd", "-n", Name, "-S", "--no-realtime", "-d", "dummy", "-r",
                             "48000", "-p", "256"},
                            TempPath("jackd.log")) &&
               WaitUntil(
                   [&] {
                       return RunCommand(Environment() + " jack_lsp >/dev/null 2>&1").has_value();
                   },
                   10000);
    }
    // For the programs that use it.
    std::vector<std::string> Variables() const {
        return {"JACK_DEFAULT_SERVER=" + Name, "JACK_NO_START_SERVER=1", "VONDREL_MIDI=jack"};
    }
    std::string Environment() const {
        std::string text;
        for (const std::string& v : Variables())
            text += v + " ";
        return text;
    }
    OwnServer Server;
    std::string Name;
};

// The JACK server killed with a port open: the program keeps running, says so
// once, naming the port, and shows the record off; with the server and the
// sender back, ticking "Enabled" takes notes again.
TEST(InputTest, AJackServerKilledWithAPortOpenLeavesTheRecordOffUntilTickedAgain) {
    if (!RequireDisplay())
        return;
    OwnJackServer jack;
    ASSERT_TRUE(jack.Start()) << "cannot start a JACK server of the test's own";
    const std::string client = "vondrel-killed-" + std::to_string(getpid());
    auto startSender = [&](ChildProcess& sender, const std::string& message, int run) {
        const std::string senderLog = TempPath("killed-sender.log." + std::to_string(run));
        ASSERT_TRUE(sender.Start({VONDREL_JACK_SENDER, client, "30", message}, senderLog,
                                 jack.Variables()));
        ASSERT_TRUE(WaitUntil([&] { return HasLine(senderLog, "ready"); }, 10000))
            << Joined(LinesOf(senderLog));
    };
    ChildProcess firstSender;
    startSender(firstSender, "7f3c90", 1);
    const std::string log = TempPath("jack-killed.log");
    const std::string again = TempPath("jack-killed.again");
    ChildProcess helper;
    ASSERT_TRUE(helper.Start({VONDREL_INPUT_HELPER, "midi", client + ":out", "2", "20", again}, log,
                             jack.Variables()));
    ASSERT_TRUE(WaitUntil([&] { return HasLine(log, "message 7f3c90"); }, 10000))
        << Joined(LinesOf(log));
    jack.Server.Kill();
    ASSERT_TRUE(WaitUntil([&] { return HasLine(log, "enabled 0"); }, 10000))
        << Joined(LinesOf(log));
    usleep(1500 * 1000);
    EXPECT_TRUE(HasLine(log, "box [" + client + ":out]: Device stopped recording"))
        << Joined(LinesOf(log));

    firstSender.Stop();
    ASSERT_TRUE(jack.Start()) << "the JACK server does not start again";
    ChildProcess secondSender;
    startSender(secondSender, "7f4090", 2);
    RunCommand("touch " + again);
    EXPECT_EQ(helper.WaitForExit(20000), std::optional<int>(0)) << Joined(LinesOf(log));
    EXPECT_TRUE(HasLine(log, "ticked 1")) << Joined(LinesOf(log));
    EXPECT_TRUE(HasLine(log, "message 7f4090")) << Joined(LinesOf(log));
    EXPECT_EQ(CountLines(log, "box "), 1) << Joined(LinesOf(log));
    std::remove(again.c_str());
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

// The last line that starts with the prefix, without it; empty when none.
std::string LastLine(const std::string& path, const std::string& prefix) {
    std::string last;
    for (const std::string& line : LinesOf(path))
        if (line.rfind(prefix, 0) == 0)
            last = line.substr(prefix.size());
    return last;
}

// A JACK port registered while the program runs: listed in Midi Sources and
// ticked there; its sender ends, so the port goes and is listed absent; a
// sender of the same name brings it back as the same record, which takes
// notes again by its tick alone (the helper ticks only once).
TEST(InputTest, AJackPortRegisteredAfterStartIsListedGoesAndComesBackEnabled) {
    if (!RequireDisplay())
        return;
    ASSERT_TRUE(JackServerAnswers()) << "the test command starts JACK (JACK_DEFAULT_SERVER)";
    const std::string client = "vondrel-late-" + std::to_string(getpid());
    const std::string port = client + ":out";
    const std::string log = TempPath("late-midi.log");
    ChildProcess helper;
    ASSERT_TRUE(helper.Start({VONDREL_INPUT_HELPER, "hotplug", "midi", port, "2", "40"}, log,
                             {"VONDREL_MIDI=jack"}));
    ASSERT_TRUE(WaitUntil([&] { return HasLine(log, "listed "); }, 10000)) << Joined(LinesOf(log));
    EXPECT_EQ(LastLine(log, "listed ").find(client), std::string::npos) << "not there yet";

    ChildProcess first;
    ASSERT_TRUE(
        first.Start({VONDREL_JACK_SENDER, client, "0.5", "7f3c90"}, TempPath("late-sender1.log")));
    ASSERT_TRUE(WaitUntil([&] { return HasLine(log, "message 7f3c90"); }, 15000))
        << Joined(LinesOf(log));
    EXPECT_TRUE(HasLine(log, "ticked 1")) << Joined(LinesOf(log));
    // The sender ends half a second after sending: its port goes.
    ASSERT_TRUE(WaitUntil(
        [&] { return LastLine(log, "listed ").find(port + " (absent)") != std::string::npos; },
        10000))
        << Joined(LinesOf(log));
    EXPECT_EQ(first.WaitForExit(5000), std::optional<int>(0));
    EXPECT_EQ(LastLine(log, "enabled "), "0");

    ChildProcess second;
    ASSERT_TRUE(
        second.Start({VONDREL_JACK_SENDER, client, "0.5", "7f4090"}, TempPath("late-sender2.log")));
    EXPECT_EQ(helper.WaitForExit(20000), std::optional<int>(0)) << Joined(LinesOf(log));
    const std::vector<std::string> lines = LinesOf(log);
    EXPECT_TRUE(HasLine(log, "message 7f4090")) << Joined(lines);
    EXPECT_EQ(CountLines(log, "ticked "), 1) << Joined(lines);
    EXPECT_EQ(CountLines(log, "enabled 1"), 2) << Joined(lines);
    EXPECT_FALSE(HasLine(log, "records 2")) << "the same record, not a second one\n"
                                            << Joined(lines);
}

// A PulseAudio source loaded while the program runs (a sine of 440 Hz) is
// listed in Wave Sources, ticked there and captures the tone; unloaded, it is
// listed absent; loaded again with another tone, the same record captures
// it by its tick.
TEST(InputTest, APulseSourceLoadedAfterStartIsListedAndCapturesAndComesBackEnabled) {
    if (!RequireDisplay())
        return;
    OwnSoundServer server;
    ASSERT_TRUE(server.Start()) << "cannot start a PulseAudio server of the test's own";
    const std::string name = "VondrelLateSine";
    auto load = [&](int frequency) {
        return server.Pactl("load-module module-sine-source source_name=late_sine rate=48000 "
                            "frequency=" +
                            std::to_string(frequency) +
                            " source_properties=device.description=VondrelLateSine");
    };
    const std::string log = TempPath("late-wave.log");
    ChildProcess helper;
    ASSERT_TRUE(helper.Start({VONDREL_INPUT_HELPER, "hotplug", "wave", name, "0", "30"}, log,
                             {"PULSE_SERVER=" + server.Address}));
    ASSERT_TRUE(WaitUntil([&] { return HasLine(log, "listed "); }, 10000)) << Joined(LinesOf(log));
    EXPECT_EQ(LastLine(log, "listed ").find(name), std::string::npos) << "not there yet";

    const std::optional<std::string> module = load(440);
    ASSERT_TRUE(module && !module->empty()) << "the sine source does not load";
    auto captures = [&](double frequency) {
        const double expected = SineEstimate(frequency);
        return WaitUntil(
            [&] {
                const std::string value = LastLine(log, "estimate ");
                return !value.empty() &&
                       std::fabs(std::atof(value.c_str()) - expected) <= expected * Tolerance;
            },
            15000);
    };
    ASSERT_TRUE(captures(440)) << Joined(LinesOf(log));
    EXPECT_TRUE(HasLine(log, "ticked 1")) << Joined(LinesOf(log));

    ASSERT_TRUE(server.Pactl("unload-module " + *module));
    ASSERT_TRUE(WaitUntil(
        [&] { return LastLine(log, "listed ").find(name + " (absent)") != std::string::npos; },
        10000))
        << Joined(LinesOf(log));
    EXPECT_TRUE(WaitUntil([&] { return LastLine(log, "enabled ") == "0"; }, 5000))
        << Joined(LinesOf(log));

    // Another tone under the same name, so the estimate is the new capture's.
    const std::optional<std::string> again = load(880);
    ASSERT_TRUE(again && !again->empty());
    ASSERT_TRUE(WaitUntil([&] { return LastLine(log, "enabled ") == "1"; }, 10000))
        << Joined(LinesOf(log));
    ASSERT_TRUE(captures(880)) << Joined(LinesOf(log));
    EXPECT_EQ(CountLines(log, "ticked "), 1) << Joined(LinesOf(log));
    EXPECT_FALSE(HasLine(log, "records 2")) << Joined(LinesOf(log));
    server.Pactl("unload-module " + *again);
    helper.Stop();
}

} // namespace
} // namespace desktop_tests
