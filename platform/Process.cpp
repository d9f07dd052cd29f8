/*
 * Starts a child program, feeds it through a pipe, and wraps the signal and process-id calls a
 * command-line program needs. ProcessPipe::Start makes the pipe and the child, Write pushes bytes
 * into it, and Finish closes the pipe, which the child sees as end of input, then collects the
 * exit status. The object owns the child's id and the write end; -1 marks either as given up, so a
 * finished or moved-from object has nothing left to clean up. Interrupts take another path: the
 * handler stores a flag that InterruptRequested reads.
 */
#include "platform/Process.h"

#include "platform/PlatformState.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform {
namespace {

void OnInterrupt(int) {
    detail::Interrupted.store(true);
}

// The regular-file test turns away folders, whose execute bit merely lets one enter them.
bool IsExecutableFile(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

} // namespace

bool StandardErrorIsTerminal() {
    return ::isatty(STDERR_FILENO) == 1;
}

std::optional<std::string> FindExecutable(std::string_view name) {
    if (name.empty())
        return std::nullopt;
    // A name with a slash is already a path, so PATH is not searched for it.
    if (name.find('/') != std::string_view::npos) {
        std::string path(name);
        return IsExecutableFile(path) ? std::optional<std::string>(path) : std::nullopt;
    }
    const char* variable = std::getenv("PATH");
    std::string_view folders = variable ? variable : "/usr/local/bin:/usr/bin:/bin";
    while (true) {
        const std::size_t end = folders.find(':');
        std::string folder(folders.substr(0, end));
        // An empty entry, as in "/bin::/usr/bin", stands for the current folder.
        if (folder.empty())
            folder = ".";
        std::string candidate = folder + "/" + std::string(name);
        if (IsExecutableFile(candidate))
            return candidate;
        if (end == std::string_view::npos)
            return std::nullopt;
        folders.remove_prefix(end + 1);
    }
}

std::optional<ProcessPipe> ProcessPipe::Start(const std::vector<std::string>& argv,
                                              std::string& problem) {
    if (argv.empty()) {
        problem = "no program";
        return std::nullopt;
    }
    // A program that stops reading must not end us with SIGPIPE: the write
    // reports it instead.
    std::signal(SIGPIPE, SIG_IGN);
    int pipeEnds[2];
    // Close-on-exec keeps the write end out of the child, which would otherwise hold its own input
    // open and never see it end.
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
        problem = std::strerror(errno);
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> arguments;
    for (const std::string& argument : argv)
        arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    pid_t pid = -1;
    const int result =
        ::posix_spawnp(&pid, arguments[0], &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[0]);
    // posix_spawnp returns the error number itself and need not set errno.
    if (result != 0) {
        problem = std::strerror(result);
        ::close(pipeEnds[1]);
        return std::nullopt;
    }
    return ProcessPipe(pid, pipeEnds[1]);
}

ProcessPipe::ProcessPipe(ProcessPipe&& other) noexcept : Pid(other.Pid), Input(other.Input) {
    other.Pid = -1;
    other.Input = -1;
}

ProcessPipe::~ProcessPipe() {
    if (Input >= 0)
        ::close(Input);
    if (Pid > 0) {
        ::kill(Pid, SIGTERM);
        int status = 0;
        // Waiting collects the exit status, so no zombie process stays behind.
        while (::waitpid(Pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
}

bool ProcessPipe::Write(std::span<const std::uint8_t> bytes) {
    const std::uint8_t* data = bytes.data();
    std::size_t size = bytes.size();
    while (size > 0 && Input >= 0) {
        // A pipe may take fewer bytes than offered, so the loop goes on from where the last write
        // ended.
        const ssize_t written = ::write(Input, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return size == 0;
}

int ProcessPipe::Finish() {
    // The input must close before the wait: a child reading to the end of its input would
    // otherwise wait for us while we wait for it.
    if (Input >= 0) {
        ::close(Input);
        Input = -1;
    }
    if (Pid <= 0)
        return -1;
    int status = 0;
    while (::waitpid(Pid, &status, 0) < 0) {
        if (errno != EINTR) {
            Pid = -1;
            return -1;
        }
    }
    Pid = -1;
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    // A child ended by SIGKILL (9) gives 137.
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

void CatchInterrupts() {
    // No SA_RESTART is set, so a blocked system call may return EINTR; the loops in Write and
    // Finish then try again.
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGHUP, &action, nullptr);
}

bool InterruptRequested() {
    return detail::Interrupted.load();
}

void IgnoreFileSizeLimitSignal() {
    std::signal(SIGXFSZ, SIG_IGN);
}

bool ProcessIsRunning(std::int64_t pid) {
    // 0 and negative ids would name process groups, and an id beyond pid_t is
    // no process.
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max())
        return false;
    // Signal 0 sends nothing and merely checks the id; an error other than ESRCH, such as EPERM,
    // still means that the process exists.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

std::optional<std::int64_t> ProcessIdIn(std::string_view digits) {
    // Ten digits cannot overflow 64 bits; a value too large for pid_t is refused later by
    // ProcessIsRunning.
    if (digits.empty() || digits.size() > 10 || digits[0] == '0')
        return std::nullopt;
    std::int64_t pid = 0;
    for (char digit : digits) {
        if (digit < '0' || digit > '9')
            return std::nullopt;
        pid = pid * 10 + (digit - '0');
    }
    return pid;
}

} // namespace platform
