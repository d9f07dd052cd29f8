#include "platform/Files.h"

#include "platform/Process.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr int TemporaryRandomLength = 6;
// The file's own name in its temporary's is cut to this many bytes, so that
// the temporary's name stays within the system's 255.
constexpr std::size_t TemporaryNameBytes = 200;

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

// Creates a file named stem and six random letters or digits that did not
// exist, open for writing with the mode 0666 (less the umask); -1 with errno
// when it cannot. Its name goes to `name`.
int CreateUniqueFile(const std::string& stem, std::string& name) {
    static constexpr char Letters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = stem;
        for (int i = 0; i < TemporaryRandomLength; ++i)
            name += Letters[random() % (sizeof Letters - 1)];
        const int descriptor = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0 || errno != EEXIST)
            return descriptor;
    }
    errno = EEXIST;
    return -1;
}

bool IsLetterOrDigit(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// The writer's process id when the name is one of our temporary files,
// ".<name>.<pid>.<six letters or digits>".
std::optional<std::int64_t> WriterOfTemporaryName(std::string_view name) {
    // The shortest is ".n.1.abcdef".
    if (name.size() < 5 + TemporaryRandomLength || name[0] != '.')
        return std::nullopt;
    const std::size_t randomDot = name.size() - TemporaryRandomLength - 1;
    if (name[randomDot] != '.')
        return std::nullopt;
    for (std::size_t i = randomDot + 1; i < name.size(); ++i)
        if (!IsLetterOrDigit(name[i]))
            return std::nullopt;
    const std::size_t pidDot = name.rfind('.', randomDot - 1);
    if (pidDot == std::string_view::npos || pidDot < 2)
        return std::nullopt;
    return ProcessIdIn(name.substr(pidDot + 1, randomDot - pidDot - 1));
}

// Removes the temporary files that writers of ours left in the folder when
// they were ended mid-write: files of our name pattern and owner whose
// writer no longer runs. Another program's files, and a running writer's,
// are never touched.
void RemoveLeftoverTemporaries(const fs::path& folder) {
    DIR* directory = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!directory)
        return;
    const int descriptor = ::dirfd(directory);
    const std::int64_t self = CurrentProcessId();
    while (const dirent* entry = ::readdir(directory)) {
        const std::optional<std::int64_t> writer = WriterOfTemporaryName(entry->d_name);
        if (!writer || *writer == self)
            continue;
        struct stat status {};
        if (::fstatat(descriptor, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(status.st_mode) || status.st_uid != ::geteuid())
            continue;
        if (!ProcessIsRunning(*writer))
            ::unlinkat(descriptor, entry->d_name, 0);
    }
    ::closedir(directory);
}

// The file that a path names once the links in its last part are followed,
// a relative target from its link's folder; the path itself when it is no
// link or does not exist. None with errno ELOOP for a loop.
std::optional<fs::path> FinalLinkTarget(const fs::path& path) {
    fs::path current = path;
    // As many links as the kernel follows in one path.
    for (int hop = 0; hop < 40; ++hop) {
        struct stat status {};
        if (::lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return current;
        std::string target(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : 255) + 1,
                           '\0');
        ssize_t length = 0;
        while ((length = ::readlink(current.c_str(), target.data(), target.size())) >= 0 &&
               static_cast<std::size_t>(length) == target.size())
            target.resize(2 * target.size());
        if (length < 0)
            return current;
        target.resize(static_cast<std::size_t>(length));
        const fs::path next(target);
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
    errno = ELOOP;
    return std::nullopt;
}

// Gives the new file the owner and group of the one it replaces where the
// system lets us (root may; a user may keep a group of theirs); where it
// does not, the file is the writer's, as any new file would be.
void KeepOwner(int descriptor, const struct stat& old) {
    if (old.st_uid == ::geteuid() && old.st_gid == ::getegid())
        return;
    if (::fchown(descriptor, old.st_uid, old.st_gid) == 0)
        return;
    if (::fchown(descriptor, static_cast<uid_t>(-1), old.st_gid) != 0) {
        // The group is not one of ours: the writer's stays.
    }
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

namespace {

bool WriteAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                     std::string& problem, FolderSweep sweep,
                     const std::function<void()>& beforeRename) {
    // Through a link, the link's target is the file replaced; the link stays.
    const std::optional<fs::path> resolved = FinalLinkTarget(fs::path(path));
    if (!resolved) {
        problem = Reason(errno);
        return false;
    }
    const fs::path& target = *resolved;
    const fs::path folder = target.parent_path();
    if (sweep == FolderSweep::RemoveLeftovers)
        RemoveLeftoverTemporaries(folder);
    // Hidden, beside the file, so the rename stays within one file system;
    // named with our process id, so a later writer can tell a file whose
    // writer was ended from one still being written. A new file is created
    // with the usual permissions (0666 less the umask, or what the folder's
    // default ACL gives), applied by the kernel as it is created, so no
    // thread ever changes the process's umask; a file replaced keeps its own
    // permissions.
    const std::string name = target.filename().string().substr(0, TemporaryNameBytes);
    const std::string stem =
        (folder / ("." + name + "." + std::to_string(CurrentProcessId()) + ".")).string();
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
    if (::stat(target.c_str(), &old) == 0) {
        KeepOwner(descriptor, old);
        // After the owner, whose change clears the set-id bits.
        if (::fchmod(descriptor, old.st_mode & 07777) != 0)
            return fail(errno);
    }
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
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        problem = Reason(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    FlushFolder(folder);
    return true;
}

} // namespace

namespace detail {

bool WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                         std::string& problem, const std::function<void()>& beforeRename) {
    return WriteAtomically(path, bytes, problem, FolderSweep::RemoveLeftovers, beforeRename);
}

} // namespace detail

bool WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                         std::string& problem, FolderSweep sweep) {
    return WriteAtomically(path, bytes, problem, sweep, {});
}

bool WriteFileAtomically(const std::string& path, const std::string& text, std::string& problem) {
    return WriteAtomically(path,
                           std::span<const std::uint8_t>(
                               reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                           problem, FolderSweep::RemoveLeftovers, {});
}

bool FileIsReadOnly(const std::string& path) {
    struct stat status {};
    // A missing file is made; a folder or device is refused by the write
    // itself, with its own reason.
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    if ((status.st_mode & S_IWUSR) == 0)
        return true;
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0 &&
        (errno == EACCES || errno == EPERM || errno == EROFS))
        return true;
    struct statvfs system {};
    return ::statvfs(path.c_str(), &system) == 0 && (system.f_flag & ST_RDONLY) != 0;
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
