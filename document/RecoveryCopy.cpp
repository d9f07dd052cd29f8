/*
 * Keeps a copy of unsaved work on disk and finds the copies that ended runs left behind.
 * RecoveryCopyTick drives the writing: it collects the writer's last outcome, checks whether a
 * copy is due, captures the scene on the calling thread and hands the capture to RecoveryWriter.
 * This run's state is in DocumentPrivate.Recovery, where CopyPath is set once the lock is held.
 * The lock file tells the copy of a running program from one left behind, and FindLeftRecoveryCopy
 * passes on the lock it took.
 */
#include "document/RecoveryCopy.h"

#include "document/DocumentPrivateState.h"
#include "document/SceneDocument.h"
#include "document/SceneFile.h"
#include "formats/Json.h"
#include "platform/Clock.h"

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <system_error>
#include <utility>

namespace {

namespace fs = std::filesystem;

// A run's files share one stem, so one name can be derived from another: process id 4242 gives
// recovery-4242.vondrel, recovery-4242.lock and the picture folder recovery-4242.vondrel.pictures.
constexpr std::string_view CopyPrefix = "recovery-";
constexpr std::string_view CopySuffix = ".vondrel";
constexpr std::string_view LockSuffix = ".lock";
// The folders that hold copies which could not be opened; no copy is offered
// from them.
constexpr std::string_view UnopenedPrefix = "unopened-";
// Copies of one process id kept before; past that many the copy stays put.
constexpr int MaxUnopenedFolders = 1000;

void RemoveCopyFiles(const fs::path& copy) {
    // The copy goes before its pictures: if the program dies in between, no copy is left to be
    // offered without them. Errors are dropped, and a file that is not there is no error.
    std::error_code error;
    fs::remove(copy, error);
    fs::remove_all(PictureFolderOf(copy.string()), error);
}

// Keeps the first reason a copy could not be kept, until it is said.
void Failed(RecoveryRecord& state, std::string folder, std::string reason) {
    if (!state.ProblemTaken && !state.Problem)
        state.Problem = RecoveryCopyProblem{std::move(folder), std::move(reason)};
}

// Takes the outcome of a finished job.
void Collect(RecoveryRecord& state) {
    std::string problem;
    if (const std::optional<SceneCapture> done = RecoveryWriter.TakeWritten(problem)) {
        RememberWrittenPictures(*done, state.CopyPath);
        state.CopyWritten = true;
    } else if (!problem.empty()) {
        Failed(state, fs::path(state.CopyPath).parent_path().string(), std::move(problem));
    }
}

// The state folder and the lock that says this run still owns its copy.
bool EnsureCopyPlace(RecoveryRecord& state) {
    if (state.Lock)
        return true;
    const std::optional<std::string> folder = platform::UserStateDirectory();
    if (!folder) {
        Failed(state, std::string(), "neither XDG_STATE_HOME nor HOME names a folder");
        return false;
    }
    std::error_code error;
    fs::create_directories(*folder, error);
    if (error) {
        Failed(state, *folder, error.message());
        return false;
    }
    const std::string stem = std::string(CopyPrefix) + std::to_string(platform::CurrentProcessId());
    const fs::path base(*folder);
    const std::string lockName = stem + std::string(LockSuffix);
    state.LockPath = (base / lockName).string();
    // The lock says no reason of its own; the system's is read at once.
    errno = 0;
    state.Lock = platform::FileLock::TryAcquire(state.LockPath);
    if (!state.Lock) {
        const int why = errno;
        Failed(state, *folder,
               "the lock file \"" + lockName + "\" cannot be made" +
                   (why ? " (" + std::generic_category().message(why) + ")" : std::string()));
        return false;
    }
    // Set only once the lock is held, so a CopyPath that is not empty names files this run may
    // overwrite and remove.
    state.CopyPath = (base / (stem + std::string(CopySuffix))).string();
    return true;
}

std::string Now() {
    const std::time_t now = std::time(nullptr);
    char text[32] = "";
    if (const std::tm* local = std::localtime(&now))
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", local);
    return text;
}

SceneCapture CopyCapture(const RecoveryRecord& state) {
    // Needs the CopyPath from EnsureCopyPlace: with an empty path the capture would carry no
    // pictures.
    SceneCapture capture = CaptureScene(state.CopyPath);
    capture.RecoveryOf = CurrentScenePath();
    capture.RecoveryTime = Now();
    return capture;
}

// A copy written on this thread, at once (after reopening a copy).
bool WriteCopyNow(RecoveryRecord& state) {
    if (!EnsureCopyPlace(state) || RecoveryWriter.IsBusy())
        return false;
    const SceneCapture capture = CopyCapture(state);
    std::string problem;
    if (!WriteSceneCapture(capture, state.CopyPath, problem)) {
        Failed(state, fs::path(state.CopyPath).parent_path().string(), std::move(problem));
        return false;
    }
    RememberWrittenPictures(capture, state.CopyPath);
    state.CopyWritten = true;
    return true;
}

} // namespace

void RecoveryCopyTick() {
    RecoveryRecord& state = DocumentPrivate.Recovery;
    // Collected first, so that CopyWritten takes in a copy finished since the last tick before it
    // is read below.
    Collect(state);
    const std::uint32_t now = platform::ClockMilliseconds();
    if (!state.Started) {
        // The first tick starts the clock, so without a request the first copy comes 30 seconds
        // later.
        state.Started = true;
        state.LastCopyMs = now;
    }
    // The unsigned difference stays right when the millisecond clock wraps: from 4294967000 to 704
    // it is 1000. A copy is due at 30 * 1000 = 30000.
    if (!state.Requested &&
        now - state.LastCopyMs < static_cast<std::uint32_t>(RecoveryCopySeconds) * 1000u)
        return;
    // Due; it waits while the one before it is written.
    if (RecoveryWriter.IsBusy())
        return;
    // Both are reset before the scene is compared, so an unchanged scene is compared once in 30
    // seconds or per request, not once a frame. While the writer is busy they are left alone,
    // which keeps the request.
    state.Requested = false;
    state.LastCopyMs = now;
    if (!IsSceneChanged()) {
        if (state.CopyWritten)
            RemoveCopyFiles(state.CopyPath);
        state.CopyWritten = false;
        return;
    }
    if (!EnsureCopyPlace(state))
        return;
    RecoveryWriter.Hand(CopyCapture(state), state.CopyPath);
}

void RequestRecoveryCopy() {
    DocumentPrivate.Recovery.Requested = true;
}

std::optional<LeftRecoveryCopy> FindLeftRecoveryCopy() {
    const std::optional<std::string> folder = platform::UserStateDirectory();
    if (!folder)
        return std::nullopt;
    std::optional<LeftRecoveryCopy> newest;
    std::error_code error;
    for (fs::directory_iterator it(*folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        // At least one character must stand between prefix and suffix (9 + 8 = 17, so 18 or more
        // in all). Lock files and picture folders end otherwise and drop out here.
        if (name.size() <= CopyPrefix.size() + CopySuffix.size() ||
            name.compare(0, CopyPrefix.size(), CopyPrefix) != 0 ||
            name.compare(name.size() - CopySuffix.size(), CopySuffix.size(), CopySuffix) != 0)
            continue;
        const std::string stem = name.substr(0, name.size() - CopySuffix.size());
        const fs::path lockPath = it->path().parent_path() / (stem + std::string(LockSuffix));
        if (lockPath.string() == DocumentPrivate.Recovery.LockPath)
            continue;
        std::error_code timeError;
        // A time that cannot be read comes back as the smallest file time, so that copy never
        // displaces one found before it.
        const fs::file_time_type time = fs::last_write_time(it->path(), timeError);
        if (newest && time <= newest->Time)
            continue;
        // Tried last, and only for a copy newer than the best so far. When the lock cannot be had,
        // the copy's run is taken to be alive.
        std::optional<platform::FileLock> lock = platform::FileLock::TryAcquire(lockPath);
        if (!lock)
            continue;
        // The lock of an older copy found before goes with it.
        newest = LeftRecoveryCopy{it->path(), lockPath, time, std::move(lock)};
    }
    return newest;
}

std::optional<RecoveryCopyOrigin> ReadRecoveryCopyOrigin(const fs::path& copy) {
    std::string text;
    std::string problem;
    if (!platform::ReadFileText(copy.string(), SceneFileLimit(), text, problem))
        return std::nullopt;
    const std::optional<formats::JsonValue> document = formats::ParseJson(text);
    if (!document)
        return std::nullopt;
    RecoveryCopyOrigin origin;
    // DocumentOf writes null here for a scene never saved; that is no string, so Of stays empty.
    const formats::JsonValue* original = document->Find("recoveryOf");
    if (original && original->IsString())
        origin.Of = original->AsString();
    if (const formats::JsonValue* time = document->Find("recoveryTime"))
        if (time->IsString())
            origin.Time = time->AsString();
    return origin;
}

void RemoveLeftRecoveryCopy(const LeftRecoveryCopy& copy) {
    RemoveCopyFiles(copy.Copy);
    std::error_code error;
    fs::remove(copy.LockPath, error);
}

fs::path KeepUnopenedRecoveryCopy(const LeftRecoveryCopy& copy) {
    const fs::path folder = copy.Copy.parent_path();
    const fs::path name = copy.Copy.filename();
    const std::string stem = name.stem().string();
    const fs::path pictures(PictureFolderOf(copy.Copy.string()));
    std::error_code error;
    const bool hasPictures = fs::exists(fs::symlink_status(pictures, error));
    for (int number = 1; number <= MaxUnopenedFolders; ++number) {
        // A process id comes round again, so a folder kept before is never reused.
        const fs::path kept =
            folder / (std::string(UnopenedPrefix) + stem +
                      (number == 1 ? std::string() : "-" + std::to_string(number)));
        // False without an error means the folder is already there. That and file_exists lead to
        // the next number, so recovery-4242 goes to unopened-recovery-4242, then to
        // unopened-recovery-4242-2; another error ends the search.
        if (!fs::create_directory(kept, error)) {
            if (error && error != std::errc::file_exists)
                return copy.Copy;
            continue;
        }
        // The pictures go with it: the copy names them by its own file name,
        // and left behind they would be another run's of the same id to
        // write over or remove.
        if (hasPictures) {
            fs::rename(pictures, kept / pictures.filename(), error);
            if (error) {
                fs::remove(kept, error);
                return copy.Copy;
            }
        }
        // Moved last, so a failure up to here leaves the copy at its old path, and the pictures go
        // back to it below.
        fs::rename(copy.Copy, kept / name, error);
        if (error) {
            if (hasPictures)
                fs::rename(kept / pictures.filename(), pictures, error);
            fs::remove(kept, error);
            return copy.Copy;
        }
        fs::remove(copy.LockPath, error);
        return kept / name;
    }
    return copy.Copy;
}

bool WriteRecoveryCopyNow() {
    return WriteCopyNow(DocumentPrivate.Recovery);
}

void EndRecoveryCopies() {
    RecoveryRecord& state = DocumentPrivate.Recovery;
    // The writer is stopped first, or a job still running could write the copy again after it was
    // removed.
    RecoveryWriter.Stop();
    // Also empties the writer's outcome, so a run that starts afresh does not collect it as its
    // own.
    Collect(state);
    // Not tied to CopyWritten: a failed write may have left pictures in the folder.
    if (!state.CopyPath.empty())
        RemoveCopyFiles(state.CopyPath);
    if (state.Lock) {
        std::error_code error;
        fs::remove(state.LockPath, error);
    }
    // The lock is released with the record.
    state = RecoveryRecord{};
}

std::optional<RecoveryCopyProblem> TakeRecoveryCopyProblem() {
    RecoveryRecord& state = DocumentPrivate.Recovery;
    if (!state.Problem)
        return std::nullopt;
    // From here on Failed stores nothing more until EndRecoveryCopies resets the record.
    state.ProblemTaken = true;
    return std::exchange(state.Problem, std::nullopt);
}

std::optional<std::string> RecoveryCopyPath() {
    const RecoveryRecord& state = DocumentPrivate.Recovery;
    if (!state.CopyWritten)
        return std::nullopt;
    return state.CopyPath;
}

bool RecoveryCopyBusy() {
    return RecoveryWriter.IsBusy();
}
