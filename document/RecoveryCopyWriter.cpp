/*
 * Writes captures on a thread of its own, one job at a time. Hand stores the job under Mutex and
 * wakes Run, which takes it, writes it without the lock and leaves the outcome for TakeWritten.
 * Stop joins the thread, after which Hand can start a new one.
 */
#include "document/RecoveryCopyWriter.h"

#include <cstdint>
#include <vector>

RecoveryCopyWriter::~RecoveryCopyWriter() {
    Stop();
}

void RecoveryCopyWriter::Run() {
    std::unique_lock lock(Mutex);
    for (;;) {
        Signal.wait(lock, [&] { return Stopping || Job; });
        // Job is looked at, not Stopping, so a job handed over before Stop is still written.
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
        Problem = std::move(problem);
        // Cleared in the same locked step that stores the outcome, so once IsBusy says false
        // TakeWritten finds it.
        Busy = false;
    }
}

void RecoveryCopyWriter::Hand(SceneCapture capture, const std::string& path) {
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

bool RecoveryCopyWriter::IsBusy() {
    std::lock_guard lock(Mutex);
    return Busy;
}

std::optional<SceneCapture> RecoveryCopyWriter::TakeWritten(std::string& problem) {
    std::lock_guard lock(Mutex);
    if (!Written)
        return std::nullopt;
    const bool written = *Written;
    Written.reset();
    SceneCapture done = std::move(Done);
    if (!written) {
        problem = std::move(Problem);
        return std::nullopt;
    }
    return done;
}

void RecoveryCopyWriter::Stop() {
    if (!Thread.joinable())
        return;
    {
        std::lock_guard lock(Mutex);
        Stopping = true;
    }
    Signal.notify_one();
    // Joined without the lock, which Run needs to finish. The outcome is left for TakeWritten to
    // collect.
    Thread.join();
    std::lock_guard lock(Mutex);
    Stopping = false;
    Job.reset();
    Busy = false;
}
