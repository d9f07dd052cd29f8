#include "platform/Files.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

namespace fs = std::filesystem;

std::string Reason(int error) {
    return std::strerror(error);
}

// Retries writes cut short by a signal or by a partial write.
bool WriteAll(int descriptor, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(descriptor, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Creates a file named stem and six random characters that did not exist,
// open for writing with the mode 0666 (less the umask); -1 with errno when it
// cannot. Its name goes to `name`.
int CreateUniqueFile(const std::string& stem, std::string& name) {
    static constexpr char Letters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = stem;
        for (int i = 0; i < 6; ++i)
            name += Letters[random() % (sizeof Letters - 1)];
        const int descriptor = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0 || errno != EEXIST)
            return descriptor;
    }
    errno = EEXIST;
    return -1;
}

// Flushes the folder's entries, so the rename itself survives a power cut.
void FlushFolder(const fs::path& folder) {
    const int descriptor = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (descriptor < 0)
        return;
    ::fsync(descriptor);
    ::close(descriptor);
}

} // namespace

bool ReadFileBytes(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& out,
                   std::string& problem) {
    out.clear();
    // Opened without blocking, so a pipe without a writer cannot hang us; it
    // is refused below as no regular file.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        problem = Reason(errno);
        return false;
    }
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        problem = Reason(errno);
        ::close(descriptor);
        return false;
    }
    if (S_ISDIR(status.st_mode)) {
        problem = "it is a folder";
        ::close(descriptor);
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        problem = "it is not a regular file";
        ::close(descriptor);
        return false;
    }
    if (static_cast<std::uintmax_t>(status.st_size) > maxBytes) {
        problem = "it is larger than " + std::to_string(maxBytes >> 20) + " MiB";
        ::close(descriptor);
        return false;
    }
    out.resize(static_cast<std::size_t>(status.st_size));
    std::size_t done = 0;
    while (done < out.size()) {
        const ssize_t got = ::read(descriptor, out.data() + done, out.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            problem = Reason(errno);
            ::close(descriptor);
            out.clear();
            return false;
        }
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    // A file that shrank while it was read is taken as far as it went.
    out.resize(done);
    ::close(descriptor);
    return true;
}

bool ReadFileText(const std::string& path, std::size_t maxBytes, std::string& out,
                  std::string& problem) {
    std::vector<std::uint8_t> bytes;
    if (!ReadFileBytes(path, maxBytes, bytes, problem))
        return false;
    out.assign(bytes.begin(), bytes.end());
    return true;
}

namespace detail {

bool WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                         std::string& problem, const std::function<void()>& beforeRename) {
    const fs::path target(path);
    const fs::path folder = target.parent_path();
    // Hidden, beside the file, so the rename stays within one file system. A
    // new file is created with the usual permissions (0666 less the umask, or
    // what the folder's default ACL gives), applied by the kernel as it is
    // created, so no thread ever changes the process's umask; a file replaced
    // keeps its own permissions.
    const std::string stem = (folder / ("." + target.filename().string() + ".")).string();
    std::string temporary;
    const int descriptor = CreateUniqueFile(stem, temporary);
    if (descriptor < 0) {
        problem = Reason(errno);
        return false;
    }
    auto fail = [&](int error) {
        problem = Reason(error);
        ::close(descriptor);
        ::unlink(temporary.c_str());
        return false;
    };
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0 && ::fchmod(descriptor, old.st_mode & 07777) != 0)
        return fail(errno);
    if (!WriteAll(descriptor, bytes.data(), bytes.size()))
        return fail(errno);
    if (::fsync(descriptor) != 0)
        return fail(errno);
    if (::close(descriptor) != 0) {
        problem = Reason(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    if (beforeRename)
        beforeRename();
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        problem = Reason(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    FlushFolder(folder);
    return true;
}

} // namespace detail

bool WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                         std::string& problem) {
    return detail::WriteFileAtomically(path, bytes, problem, {});
}

bool WriteFileAtomically(const std::string& path, const std::string& text, std::string& problem) {
    return detail::WriteFileAtomically(
        path,
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()),
                                      text.size()),
        problem, {});
}

std::optional<std::string> UserStateDirectory() {
    const char* state = std::getenv("XDG_STATE_HOME");
    // A relative setting is to be ignored.
    if (state && state[0] == '/')
        return (fs::path(state) / "vondrel").string();
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/')
        return std::nullopt;
    return (fs::path(home) / ".local" / "state" / "vondrel").string();
}

std::int64_t CurrentProcessId() {
    return static_cast<std::int64_t>(::getpid());
}

std::optional<FileLock> FileLock::TryAcquire(const std::string& path) {
    const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return std::nullopt;
    // A lock on the open file itself (not the process), so a second open in
    // this process is refused as well, and the system drops it at any exit.
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        ::close(descriptor);
        return std::nullopt;
    }
    return FileLock(descriptor);
}

FileLock::FileLock(FileLock&& other) noexcept : Descriptor(other.Descriptor) {
    other.Descriptor = -1;
}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        if (Descriptor >= 0)
            ::close(Descriptor);
        Descriptor = other.Descriptor;
        other.Descriptor = -1;
    }
    return *this;
}

FileLock::~FileLock() {
    if (Descriptor >= 0)
        ::close(Descriptor);
}

} // namespace platform
