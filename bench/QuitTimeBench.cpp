// How long the real program takes from the close of its main window to its
// end, with a sound input capturing and a MIDI input open against a quit with
// none, the two alternated inside one run. Run by bench/quit-time.sh, which
// starts the display, the sound server, JACK and a JACK sender of its own.
//
//   bench_quit_time VONDREL ROUNDS CAPTURE_INDEX
#include "tests/desktop/DesktopHarness.h"
#include "tests/desktop/editor/WalkHelpers.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using desktop_tests::ChildProcess;
using desktop_tests::DuX;
using desktop_tests::DuY;
using desktop_tests::FindWindows;
using desktop_tests::RunCommand;
using desktop_tests::WaitUntil;

constexpr int TreeRowHeight = 16;
constexpr int ListRowHeight = 16;

std::string First(pid_t pid, const std::string& title) {
    std::vector<std::string> windows;
    WaitUntil([&] { return !(windows = FindWindows(pid, title)).empty(); }, 10000);
    return windows.empty() ? std::string() : windows.front();
}

void ClickIn(const std::string& window, int x, int y) {
    RunCommand("xdotool mousemove --window " + window + " " + std::to_string(x) + " " +
               std::to_string(y) + " click 1");
    usleep(250 * 1000);
}

// A Sources page (tree row 1 for MIDI, 2 for sound): the list's entry at
// that index, then "Enabled", as a person ticks it.
bool EnableSource(pid_t pid, const std::string& editor, int treeRow, const std::string& title,
                  int index) {
    ClickIn(editor, DuX(5) + 60, DuY(45) + 2 + treeRow * TreeRowHeight + TreeRowHeight / 2);
    const std::string page = First(pid, "^" + title + "$");
    if (page.empty())
        return false;
    ClickIn(page, DuX(5) + 40, DuY(5) + 2 + index * ListRowHeight + ListRowHeight / 2);
    ClickIn(page, DuX(110) + 6, DuY(20) + DuY(10) / 2);
    return true;
}

// A capture stream at the sound server, and a JACK port connected to one of
// the program's (the listing indents a port's connections).
bool InputsOpen() {
    const std::string streams = RunCommand("pactl list short source-outputs").value_or("");
    const std::string links = RunCommand("jack_lsp -c").value_or("");
    return !streams.empty() && links.find("\n   Vondrel") != std::string::npos;
}

// Seconds from the close to the end, or a negative number when a round
// failed.
double QuitSeconds(const std::string& binary, bool inputs, int captureIndex) {
    ChildProcess program;
    const std::string log = "/tmp/vondrel-quit-time-" + std::to_string(getpid()) +
                            (inputs ? "-inputs" : "-none") + ".log";
    if (!program.Start({binary}, log, {"VONDREL_UI_SCALE=1", "VONDREL_MIDI=jack"}))
        return -1;
    const std::string main = First(program.Pid(), "^Vondrel \\(");
    const std::string editor = First(program.Pid(), "^Hierachy$");
    if (main.empty() || editor.empty())
        return -1;
    if (inputs && (!EnableSource(program.Pid(), editor, 1, "Midi Sources", 0) ||
                   !EnableSource(program.Pid(), editor, 2, "Wave Sources", captureIndex)))
        return -1;
    // Capture and MIDI threads settle into their stride.
    usleep(500 * 1000);
    if (inputs && !InputsOpen()) {
        std::fprintf(stderr, "the inputs did not open\n");
        return -1;
    }
    const auto closed = std::chrono::steady_clock::now();
    desktop_tests::CloseByWindowManager(main);
    const std::optional<int> code = program.WaitForExit(10000);
    if (code != 0) {
        std::fprintf(stderr, "the program ended with %d; its output is in %s\n", code.value_or(-1),
                     log.c_str());
        return -1;
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - closed).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s VONDREL ROUNDS CAPTURE_INDEX\n", argv[0]);
        return 2;
    }
    const std::string binary = argv[1];
    const int rounds = std::atoi(argv[2]);
    const int captureIndex = std::atoi(argv[3]);
    std::vector<double> idle, live;
    for (int round = 0; round < rounds; ++round) {
        // Alternated, so the machine's drift falls on both alike.
        for (const bool inputs : {false, true}) {
            const double seconds = QuitSeconds(binary, inputs, captureIndex);
            if (seconds < 0) {
                std::fprintf(stderr, "round %d (%s) failed\n", round, inputs ? "inputs" : "none");
                return 1;
            }
            (inputs ? live : idle).push_back(seconds);
            std::printf("round %d  %-10s %.3f s\n", round, inputs ? "inputs" : "no inputs",
                        seconds);
        }
    }
    const double none = Median(idle), open = Median(live);
    std::printf("median quit: no inputs %.3f s, inputs open %.3f s, ratio %.2f\n", none, open,
                none > 0 ? open / none : 0);
    return 0;
}
