#include "ui/RecoveryCopy.h"

#include "platform/Clock.h"
#include "platform/Dialog.h"
#include "platform/Files.h"
#include "platform/Json.h"
#include "platform/Messages.h"
#include "ui/SceneCommands.h"
#include "ui/SceneFile.h"

#include <condition_variable>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

namespace fs = std::filesystem;

constexpr std::string_view CopyPrefix = "recovery-";
constexpr std::string_view CopySuffix = ".vondrel";
constexpr std::string_view LockSuffix = ".lock";

// The thread that writes copies, so the frame that starts one only takes the
// scene's capture. Mutex guards every field but Thread; the UI thread hands a
// job over only while the writer is idle, so no job waits behind another.
struct CopyWriter {
    std::mutex Mutex;
    std::condition_variable Signal;
    std::optional<SceneCapture> Job;
    std::string JobPath;
    // A job is handed over and not yet written.
    bool Busy = false;
    // The outcome of the last job, until the UI thread collects it; the
    // capture without its pixels, for where its pictures went.
    std::optional<bool> Written;
    SceneCapture Done;
    bool Stopping = false;
    // UI thread only.
    std::thread Thread;

    ~CopyWriter() { Stop(); }

    void Run() {
        std::unique_lock lock(Mutex);
        for (;;) {
            Signal.wait(lock, [&] { return Stopping || Job; });
            if (!Job)
                return;
            SceneCapture job = std::move(*Job);
            Job.reset();
            const std::string path = JobPath;
            lock.unlock();
            std::string problem;
            const bool written = WriteSceneCapture(job, path, problem);
            // Only where the pictures went is wanted back.
            for (PendingPicture& picture : job.Pictures)
                std::vector<std::uint8_t>().swap(picture.Rgb);
            job.Surfaces.clear();
            lock.lock();
            Written = written;
            Done = std::move(job);
            Busy = false;
        }
    }

    void Hand(SceneCapture capture, const std::string& path) {
        if (!Thread.joinable())
            Thread = std::thread([this] { Run(); });
        {
            std::lock_guard lock(Mutex);
            Job = std::move(capture);
            JobPath = path;
            Busy = true;
        }
        Signal.notify_one();
    }

    bool IsBusy() {
        std::lock_guard lock(Mutex);
        return Busy;
    }

    // Waits for the job being written, then ends the thread.
    void Stop() {
        if (!Thread.joinable())
            return;
        {
            std::lock_guard lock(Mutex);
            Stopping = true;
        }
        Signal.notify_one();
        Thread.join();
        std::lock_guard lock(Mutex);
        Stopping = false;
        Job.reset();
        Busy = false;
    }
};

// This run's copy. UI thread only.
struct RecoveryState {
    std::optional<platform::FileLock> Lock;
    std::string CopyPath;
    std::string LockPath;
    bool CopyWritten = false;
    bool Requested = false;
    bool Started = false;
    std::uint32_t LastCopyMs = 0;
    CopyWriter Writer;
};

RecoveryState& State() {
    static RecoveryState state;
    return state;
}

void RemoveCopyFiles(const fs::path& copy) {
    std::error_code error;
    fs::remove(copy, error);
    fs::remove_all(PictureFolderOf(copy.string()), error);
}

// Takes the outcome of a finished job.
void Collect(RecoveryState& state) {
    std::optional<bool> written;
    SceneCapture done;
    {
        std::lock_guard lock(state.Writer.Mutex);
        if (!state.Writer.Written)
            return;
        written = state.Writer.Written;
        state.Writer.Written.reset();
        done = std::move(state.Writer.Done);
    }
    if (*written) {
        RememberWrittenPictures(done, state.CopyPath);
        state.CopyWritten = true;
    }
}

// The state folder and the lock that says this run still owns its copy.
bool EnsureCopyPlace(RecoveryState& state) {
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

SceneCapture CopyCapture(const RecoveryState& state) {
    SceneCapture capture = CaptureScene(state.CopyPath);
    capture.RecoveryOf = CurrentScenePath();
    capture.RecoveryTime = Now();
    return capture;
}

// A copy written on this thread, at once (after reopening a copy).
bool WriteCopyNow(RecoveryState& state) {
    if (!EnsureCopyPlace(state) || state.Writer.IsBusy())
        return false;
    const SceneCapture capture = CopyCapture(state);
    std::string problem;
    if (!WriteSceneCapture(capture, state.CopyPath, problem))
        return false;
    RememberWrittenPictures(capture, state.CopyPath);
    state.CopyWritten = true;
    return true;
}

struct CrashedCopy {
    fs::path Copy;
    fs::path LockPath;
    fs::file_time_type Time;
};

// The newest copy whose run is gone (its lock is free), with that lock held
// while it is dealt with, so a second program starting now leaves it alone.
std::optional<CrashedCopy> FindCrashedCopy(std::optional<platform::FileLock>& held) {
    const std::optional<std::string> folder = platform::UserStateDirectory();
    if (!folder)
        return std::nullopt;
    std::optional<CrashedCopy> newest;
    std::error_code error;
    for (fs::directory_iterator it(*folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= CopyPrefix.size() + CopySuffix.size() ||
            name.compare(0, CopyPrefix.size(), CopyPrefix) != 0 ||
            name.compare(name.size() - CopySuffix.size(), CopySuffix.size(), CopySuffix) != 0)
            continue;
        const std::string stem = name.substr(0, name.size() - CopySuffix.size());
        const fs::path lockPath = it->path().parent_path() / (stem + std::string(LockSuffix));
        if (lockPath.string() == State().LockPath)
            continue;
        std::error_code timeError;
        const fs::file_time_type time = fs::last_write_time(it->path(), timeError);
        if (newest && time <= newest->Time)
            continue;
        std::optional<platform::FileLock> lock = platform::FileLock::TryAcquire(lockPath);
        if (!lock)
            continue;
        held = std::move(lock);
        newest = CrashedCopy{it->path(), lockPath, time};
    }
    return newest;
}

// What the copy is a copy of, and when it was made, for the question.
std::string DescribeCopy(const fs::path& copy) {
    std::string text;
    std::string problem;
    std::string of = "the scene it showed";
    std::string when;
    if (platform::ReadFileText(copy.string(), MaxSceneFileBytes, text, problem)) {
        if (std::optional<platform::JsonValue> document = platform::ParseJson(text)) {
            const platform::JsonValue* original = document->Find("recoveryOf");
            if (original && original->IsString() && !original->AsString().empty())
                of = "the scene \"" + fs::path(original->AsString()).filename().string() + "\"";
            else
                of = "the new scene it showed";
            if (const platform::JsonValue* time = document->Find("recoveryTime"))
                if (time->IsString() && !time->AsString().empty())
                    when = ", from " + time->AsString();
        }
    }
    return of + when;
}

} // namespace

void RecoveryCopyTick() {
    RecoveryState& state = State();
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
    if (state.Writer.IsBusy())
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
    state.Writer.Hand(CopyCapture(state), state.CopyPath);
}

void RequestRecoveryCopy() {
    State().Requested = true;
}

bool OfferRecoveryCopy() {
    std::optional<platform::FileLock> held;
    const std::optional<CrashedCopy> crashed = FindCrashedCopy(held);
    if (!crashed)
        return false;
    const std::string question = "Vondrel did not end properly the last time it ran. It kept a "
                                 "recovery copy of " +
                                 DescribeCopy(crashed->Copy) + ".\n\nOpen the recovery copy?";
    const int answer = platform::ShowMessageBox(platform::WindowHandle{}, question, "Vondrel",
                                                platform::MB_YESNO | platform::MB_ICONQUESTION);
    bool opened = false;
    if (answer == platform::IDYES && OpenRecoveredScene(crashed->Copy.string())) {
        opened = true;
        // The old copy goes only once this run holds the scene in one of its own.
        if (!WriteCopyNow(State()))
            return true;
    }
    RemoveCopyFiles(crashed->Copy);
    std::error_code error;
    fs::remove(crashed->LockPath, error);
    return opened;
}

void EndRecoveryCopies() {
    RecoveryState& state = State();
    state.Writer.Stop();
    Collect(state);
    if (!state.CopyPath.empty())
        RemoveCopyFiles(state.CopyPath);
    if (state.Lock) {
        std::error_code error;
        fs::remove(state.LockPath, error);
    }
    state.Lock.reset();
    state.CopyPath.clear();
    state.LockPath.clear();
    state.CopyWritten = false;
    state.Requested = false;
    state.Started = false;
}

std::optional<std::string> RecoveryCopyPath() {
    const RecoveryState& state = State();
    if (!state.CopyWritten)
        return std::nullopt;
    return state.CopyPath;
}

bool RecoveryCopyBusy() {
    return State().Writer.IsBusy();
}
