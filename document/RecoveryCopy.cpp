#include "document/RecoveryCopy.h"

#include "document/DocumentPrivateState.h"
#include "document/SceneDocument.h"
#include "document/SceneFile.h"
#include "formats/Json.h"
#include "platform/Clock.h"

#include <cstdint>
#include <ctime>
#include <system_error>

namespace {

namespace fs = std::filesystem;

constexpr std::string_view CopyPrefix = "recovery-";
constexpr std::string_view CopySuffix = ".vondrel";
constexpr std::string_view LockSuffix = ".lock";

void RemoveCopyFiles(const fs::path& copy) {
    std::error_code error;
    fs::remove(copy, error);
    fs::remove_all(PictureFolderOf(copy.string()), error);
}

// Takes the outcome of a finished job.
void Collect(RecoveryRecord& state) {
    if (const std::optional<SceneCapture> done = RecoveryWriter.TakeWritten()) {
        RememberWrittenPictures(*done, state.CopyPath);
        state.CopyWritten = true;
    }
}

// The state folder and the lock that says this run still owns its copy.
bool EnsureCopyPlace(RecoveryRecord& state) {
    if (state.Lock)
        return true;
    const std::optional<std::string> folder = platform::UserStateDirectory();
    if (!folder)
        return false;
    std::error_code error;
    fs::create_directories(*folder, error);
    if (error)
        return false;
    const std::string stem = std::string(CopyPrefix) + std::to_string(platform::CurrentProcessId());
    const fs::path base(*folder);
    state.LockPath = (base / (stem + std::string(LockSuffix))).string();
    state.Lock = platform::FileLock::TryAcquire(state.LockPath);
    if (!state.Lock)
        return false;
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
    if (!WriteSceneCapture(capture, state.CopyPath, problem))
        return false;
    RememberWrittenPictures(capture, state.CopyPath);
    state.CopyWritten = true;
    return true;
}

} // namespace

void RecoveryCopyTick() {
    RecoveryRecord& state = DocumentPrivate.Recovery;
    Collect(state);
    const std::uint32_t now = platform::ClockMilliseconds();
    if (!state.Started) {
        state.Started = true;
        state.LastCopyMs = now;
    }
    if (!state.Requested &&
        now - state.LastCopyMs < static_cast<std::uint32_t>(RecoveryCopySeconds) * 1000u)
        return;
    // Due; it waits while the one before it is written.
    if (RecoveryWriter.IsBusy())
        return;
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
        if (name.size() <= CopyPrefix.size() + CopySuffix.size() ||
            name.compare(0, CopyPrefix.size(), CopyPrefix) != 0 ||
            name.compare(name.size() - CopySuffix.size(), CopySuffix.size(), CopySuffix) != 0)
            continue;
        const std::string stem = name.substr(0, name.size() - CopySuffix.size());
        const fs::path lockPath = it->path().parent_path() / (stem + std::string(LockSuffix));
        if (lockPath.string() == DocumentPrivate.Recovery.LockPath)
            continue;
        std::error_code timeError;
        const fs::file_time_type time = fs::last_write_time(it->path(), timeError);
        if (newest && time <= newest->Time)
            continue;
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

bool WriteRecoveryCopyNow() {
    return WriteCopyNow(DocumentPrivate.Recovery);
}

void EndRecoveryCopies() {
    RecoveryRecord& state = DocumentPrivate.Recovery;
    RecoveryWriter.Stop();
    Collect(state);
    if (!state.CopyPath.empty())
        RemoveCopyFiles(state.CopyPath);
    if (state.Lock) {
        std::error_code error;
        fs::remove(state.LockPath, error);
    }
    // The lock is released with the record.
    state = RecoveryRecord{};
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
