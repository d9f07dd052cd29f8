// The thread that writes recovery copies, so the frame that starts one only
// takes the scene's capture. The UI thread hands a job over only while the
// writer is idle, so no job waits behind another.
#pragma once

#include "document/SceneFile.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

class RecoveryCopyWriter {
  public:
    RecoveryCopyWriter() = default;
    RecoveryCopyWriter(const RecoveryCopyWriter&) = delete;
    RecoveryCopyWriter& operator=(const RecoveryCopyWriter&) = delete;
    ~RecoveryCopyWriter();

    // Starts writing the capture to the path; the thread starts with the
    // first job. UI thread, while the writer is not busy.
    void Hand(SceneCapture capture, const std::string& path);
    // Whether a job is handed over and not yet written.
    bool IsBusy();
    // The outcome of the last job, once: the capture without its pixels (for
    // where its pictures went) when it was written; none when it failed (the
    // reason then in problem) or no job has finished since the last call.
    std::optional<SceneCapture> TakeWritten(std::string& problem);
    // Waits for the job being written, then ends the thread. UI thread.
    void Stop();

  private:
    void Run();

    // Guards every field below but Thread.
    std::mutex Mutex;
    std::condition_variable Signal;
    std::optional<SceneCapture> Job;
    std::string JobPath;
    bool Busy = false;
    // The outcome of the last job, until the UI thread collects it.
    std::optional<bool> Written;
    SceneCapture Done;
    std::string Problem;
    bool Stopping = false;
    // UI thread only.
    std::thread Thread;
};
