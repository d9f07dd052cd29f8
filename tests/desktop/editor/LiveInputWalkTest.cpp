// The real vondrel binary with the test command's servers: a person puts a
// Midi effect on a surface, picks a JACK sender's port as its input and
// enables it, and the sender's notes start rings in the view; and a
// Frequency modifier on a Bulge's height, fed by the sound server's capture,
// raises the Bulge while a tone plays.
#include "tests/desktop/editor/ProgramWalk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace desktop_tests {
namespace {

// The effects menu's rows and the modifiers menu's.
constexpr int BulgeRow = 0;
constexpr int MidiEffectRow = 1;
constexpr int FrequencyRow = 2;

std::string TempPath(const std::string& name) {
    return "/tmp/vondrel-live-walk-" + std::to_string(getpid()) + "-" + name;
}

bool LogHas(const std::string& path, const std::string& prefix) {
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);)
        if (line.rfind(prefix, 0) == 0)
            return true;
    return false;
}

// The machine's inputs of one kind ("wave" or "midi") by device id, as the
// program finds them (the input helper runs the same backend).
std::vector<std::string> InputNames(const std::string& kind) {
    const std::optional<std::string> listed =
        RunCommand("VONDREL_MIDI=jack " VONDREL_INPUT_HELPER " list 2>/dev/null");
    std::vector<std::string> names;
    std::istringstream lines(listed.value_or(""));
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(kind + ": ", 0) == 0)
            names.push_back(line.substr(kind.size() + 2));
    return names;
}

// The entry's place in a list sorted as the window system sorts, without
// regard to case.
int SortedIndex(std::vector<std::string> names, const std::string& name) {
    auto lower = [](std::string s) {
        for (char& c : s)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    std::sort(names.begin(), names.end(),
              [&](const std::string& a, const std::string& b) { return lower(a) < lower(b); });
    return static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
}

int IndexOf(const std::vector<std::string>& names, const std::string& text) {
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i].find(text) != std::string::npos)
            return static_cast<int>(i);
    return -1;
}

class LiveInputWalk : public ProgramWalk {
  protected:
    // A Sources page (tree row 1 or 2): the list's entry at that index, then
    // "Enabled".
    void EnableSource(int treeRow, const std::string& title, int sortedIndex) {
        ClickTreeRow(treeRow);
        const std::string page = PageTitled(title);
        ASSERT_FALSE(page.empty());
        ClickIn(page, DuX(5) + 40, DuY(5) + 2 + sortedIndex * ListRowHeight + ListRowHeight / 2);
        ClickIn(page, DuX(110) + 6, DuY(20) + DuY(10) / 2);
    }
};

TEST_F(LiveInputWalk, NotesFromAJackSenderStartRingsInTheView) {
    if (!RequireDisplay())
        return;
    ASSERT_TRUE(RunCommand("jack_lsp >/dev/null 2>&1")) << "the test command starts JACK";
    // Three notes held: their rings stay on the surface. The sender's name is
    // fixed, so the page shows the same text in every run.
    ChildProcess sender;
    const std::string senderLog = TempPath("sender.log");
    ASSERT_TRUE(sender.Start(
        {VONDREL_JACK_SENDER, "vondrel-rings", "120", "7f3c90", "7f4090", "7f4390"}, senderLog));
    ASSERT_TRUE(WaitUntil([&] { return LogHas(senderLog, "ready"); }, 10000));
    const std::vector<std::string> ports = InputNames("midi");
    const std::string port = "vondrel-rings:out";
    ASSERT_NE(IndexOf(ports, port), -1) << "the program would not see the sender's port";

    StartProgram("rings", {"VONDREL_MIDI=jack"});
    if (HasFatalFailure())
        return;
    ClickNew();
    const Picture flat = ViewWhen([](const Picture& p) { return Centre(p).R > 100; });
    ASSERT_GT(Centre(flat).R, 100) << "no white surface in the view";
    ClickTreeRow(3);
    PageTitled("Surface Properties");
    NewFromMenu(MidiEffectRow);
    ClickTreeRow(3, 2); // opens the surface: the Midi effect below it
    ClickTreeRow(4);
    std::string page = PageTitled("Midi Properties");
    ASSERT_FALSE(page.empty());
    // Rings that stay where their notes start them, and tall.
    TypeInto(page, 35, 95, 25, "0");
    TypeInto(page, 35, 65, 25, "0.6");
    // The input list is sorted, "< none >" among the ports.
    std::vector<std::string> entries = ports;
    entries.push_back("< none >");
    ChooseInList(page, 35, 20, 95, SortedIndex(entries, port));
    EXPECT_TRUE(SteadyView().Width > 0);
    EXPECT_LT(DifferentFraction(View(), flat), 0.002) << "rings before the input is enabled";

    EnableSource(1, "Midi Sources", SortedIndex(ports, port));
    ASSERT_TRUE(WaitUntil([&] { return LogHas(senderLog, "sent"); }, 10000))
        << "the notes were not taken";
    const Picture rung =
        ViewWhen([&](const Picture& p) { return DifferentFraction(p, flat) > 0.02; });
    EXPECT_GT(DifferentFraction(rung, flat), 0.02) << "no rings in the view";
    // The notes land at the same points in every run.
    EXPECT_TRUE(MatchesReference(SteadyView(), "midi-rings-view"));
    ClickTreeRow(4);
    page = PageTitled("Midi Properties");
    usleep(300 * 1000);
    EXPECT_TRUE(MatchesReference(Shot(page), "midi-effect-page"));
    // Before its input goes.
    CloseProgram();
}

// A sine of frequency f, 16-bit mono at 48000 Hz, at half of full scale.
std::string WriteTone(double frequency, double seconds) {
    const std::string path = TempPath("tone.raw");
    std::FILE* file = std::fopen(path.c_str(), "wb");
    const int count = static_cast<int>(seconds * 48000);
    for (int i = 0; i < count; ++i) {
        const auto sample = static_cast<std::int16_t>(
            16384.0 * std::sin(2 * 3.141592653589793 * frequency * i / 48000));
        std::fwrite(&sample, sizeof sample, 1, file);
    }
    std::fclose(file);
    return path;
}

// The whole-number title of the view while the capture runs.
int TitleEstimate(ChildProcess& program) {
    const std::vector<std::string> windows = FindWindows(program.Pid(), "^[0-9]+$");
    return windows.empty() ? -1 : std::atoi(WindowTitle(windows.front()).c_str());
}

TEST_F(LiveInputWalk, AToneRaisesABulgeDrivenByItsFrequency) {
    if (!RequireDisplay())
        return;
    ASSERT_TRUE(RunCommand("pactl info >/dev/null 2>&1")) << "the test command starts PulseAudio";
    const std::vector<std::string> captures = InputNames("wave");
    const int capture = IndexOf(captures, "Remapped");
    ASSERT_NE(capture, -1) << "no capture of the null sink";

    StartProgram("tone");
    if (HasFatalFailure())
        return;
    ClickNew();
    const Picture flat = ViewWhen([](const Picture& p) { return Centre(p).R > 100; });
    ClickTreeRow(3);
    PageTitled("Surface Properties");
    NewFromMenu(BulgeRow);
    ClickTreeRow(3, 2);
    ClickTreeRow(4);
    PageTitled("Bulge Properties");
    const Picture bulge =
        ViewWhen([&](const Picture& p) { return DifferentFraction(p, flat) > 0.02; });
    ASSERT_GT(DifferentFraction(bulge, flat), 0.02) << "no Bulge in the view";
    NewFromMenu(FrequencyRow);
    ClickTreeRow(4, 2); // opens the Bulge: its Frequency modifier below it
    ClickTreeRow(5, 1, 2);
    const std::string page = PageTitled("Midi Properties");
    ASSERT_FALSE(page.empty());
    // Inputs are listed from the highest device id down; then its height,
    // "Y Position", the third entry of the Parameter list. Without sound the
    // estimate is 0 Hz, which adds Low Param, -1: the Bulge (height 1) lies
    // flat.
    ChooseInList(page, 45, 5, 110, static_cast<int>(captures.size()) - 1 - capture);
    ChooseInList(page, 45, 20, 110, 2);
    const Picture lowered =
        ViewWhen([&](const Picture& p) { return DifferentFraction(p, flat) < 0.002; });
    EXPECT_LT(DifferentFraction(lowered, flat), 0.002) << "silence did not lower the Bulge";

    EnableSource(2, "Wave Sources", SortedIndex(captures, captures[capture]));
    ASSERT_TRUE(WaitUntil([&] { return TitleEstimate(Program) == 0; }, 5000))
        << "the capture did not start";
    // 440 Hz reads about 534 Hz (see the input tests), which adds -0.04.
    const std::string tone = WriteTone(440, 3.0);
    ChildProcess player;
    ASSERT_TRUE(player.Start({"pacat", "--playback", "--raw", "--format=s16le", "--rate=48000",
                              "--channels=1", "--latency-msec=20", tone},
                             TempPath("pacat.log")));
    const Picture raised =
        ViewWhen([&](const Picture& p) { return DifferentFraction(p, bulge) < 0.01; });
    const int estimate = TitleEstimate(Program);
    EXPECT_LT(DifferentFraction(raised, bulge), 0.01)
        << "the tone did not raise the Bulge; the title read " << estimate;
    EXPECT_GT(DifferentFraction(raised, flat), 0.02);
    player.WaitForExit(6000);
    std::remove(tone.c_str());
    // Silence again: flat again.
    const Picture after =
        ViewWhen([&](const Picture& p) { return DifferentFraction(p, flat) < 0.002; });
    EXPECT_LT(DifferentFraction(after, flat), 0.002) << "the Bulge stayed up after the tone";
    CloseProgram();
}

} // namespace
} // namespace desktop_tests
