// Files the program writes and reads itself: whole-file reads with a limit,
// writes that a crash cannot leave half done, the user's state folder and a
// lock that says a file's owner is still running.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

// Reads a regular file of at most maxBytes bytes whole. False with a short
// reason ("No such file or directory", "it is a folder", "it is larger than
// ...") when it cannot.
bool ReadFileBytes(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& out,
                   std::string& problem);
bool ReadFileText(const std::string& path, std::size_t maxBytes, std::string& out,
                  std::string& problem);

// Replaces the file's contents, or creates it, so that at every moment the
// path holds either the old contents whole or the new ones whole: the bytes go
// to a temporary file in the same folder, which is flushed to the disk and
// then renamed over the path (and the folder flushed). The folder must exist.
// A symbolic link is followed to its last target (through a chain of links
// too), which is the file replaced, so the link stays as it was; a link whose
// target is missing creates the target when the target's folder exists. The
// file replaced keeps its permissions and, where the system allows, its owner
// and group. The temporary file is named ".<name>.<pid>.<six letters>";
// before it is made, such files that a writer left in the folder when it was
// ended mid-write (its process no longer runs) are removed, unless `sweep`
// says not to (a folder of the caller's own, written many times). False with
// a short reason when it could not; the old file is then left as it was and
// the temporary file removed.
enum class FolderSweep { RemoveLeftovers, None };
bool WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                         std::string& problem, FolderSweep sweep = FolderSweep::RemoveLeftovers);
bool WriteFileAtomically(const std::string& path, const std::string& text, std::string& problem);

// Whether the file exists and must not be replaced by a save: it has no write
// permission for its owner, or this process may not write it (permissions,
// an immutable file), or it lies on a file system mounted read-only. A link
// is judged by its target. Root may write any file, so the owner's write bit
// is asked as well as the system.
bool FileIsReadOnly(const std::string& path);

// The folder for the program's state that outlives a run: $XDG_STATE_HOME/
// vondrel when that is an absolute path, else ~/.local/state/vondrel; none
// when there is no home either. The folder is not created.
std::optional<std::string> UserStateDirectory();

// This process's id.
std::int64_t CurrentProcessId();

// An exclusive lock on a file, held until the object goes or the process ends
// in any way (a crash included), so that another process can tell whether the
// lock's owner still runs.
class FileLock {
  public:
    // The lock on the file (created when missing), or none when another open
    // file holds it, in this process or another, or the file cannot be opened.
    static std::optional<FileLock> TryAcquire(const std::string& path);

    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();

  private:
    explicit FileLock(int descriptor) : Descriptor(descriptor) {}
    int Descriptor = -1;
};

namespace detail {
// WriteFileAtomically with a step run after the temporary file is complete
// and flushed and before it is renamed over the path; for the tests of a
// write that is cut off there.
bool WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                         std::string& problem, const std::function<void()>& beforeRename);
} // namespace detail

} // namespace platform
