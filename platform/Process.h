// What a program of ours needs of the system: whether it talks to a
// terminal, finding and feeding another program, noticing Ctrl+C, surviving
// the file-size limit, and whether another process still runs.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Whether standard error is a terminal (where a progress line may be redrawn).
bool StandardErrorIsTerminal();

// The full path of an executable found on PATH, or none.
std::optional<std::string> FindExecutable(std::string_view name);

// Another program whose standard input we write; its standard output is
// discarded and its standard error is ours.
class ProcessPipe {
  public:
    // Starts argv[0] (found on PATH) or answers none with a short reason.
    static std::optional<ProcessPipe> Start(const std::vector<std::string>& argv,
                                            std::string& problem);
    ProcessPipe(ProcessPipe&& other) noexcept;
    ProcessPipe& operator=(ProcessPipe&&) = delete;
    ProcessPipe(const ProcessPipe&) = delete;
    ProcessPipe& operator=(const ProcessPipe&) = delete;
    // A program not yet finished is stopped and waited for.
    ~ProcessPipe();

    // False when the program no longer reads (it ended or failed).
    bool Write(std::span<const std::uint8_t> bytes);
    // Closes its input and waits for it: its exit code, or 128 + the signal
    // that ended it.
    int Finish();

  private:
    ProcessPipe(int pid, int input) : Pid(pid), Input(input) {}
    int Pid = -1;
    int Input = -1;
};

// From now on Ctrl+C, a termination request and a hang-up (the terminal or
// the session going away) only set a flag, which the program asks with
// InterruptRequested and then ends in its own time.
void CatchInterrupts();
bool InterruptRequested();

// From now on a write beyond the file-size limit (ulimit -f) fails with
// EFBIG, which the writer reports, in place of the signal that would end the
// program in the middle of a save.
void IgnoreFileSizeLimitSignal();

// Whether a process of that id (above 0) runs, as far as this process can
// tell: true also for one it may not signal.
bool ProcessIsRunning(std::int64_t pid);

// The process id a leftover's name carries: its decimal digits, without a
// leading zero and at most ten of them; none when they are anything else.
std::optional<std::int64_t> ProcessIdIn(std::string_view digits);

} // namespace platform
