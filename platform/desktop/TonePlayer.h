// Plays tones one after another through SDL's audio playback, on a thread of
// its own, so that a caller never waits for a tone or for the sound server.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace platform::desktop {

class TonePlayer {
  public:
    TonePlayer() = default;
    TonePlayer(const TonePlayer&) = delete;
    TonePlayer& operator=(const TonePlayer&) = delete;
    ~TonePlayer();

    // Queues a tone; frequency 0 is the default beep. Thread-safe; returns at once.
    void Play(int frequencyHz, int durationMs);
    // Stops the thread; tones still queued are dropped.
    void Stop();

  private:
    struct Tone {
        int FrequencyHz = 0;
        int DurationMs = 0;
    };
    void Run();
    bool OpenDevice();
    void Render(const Tone& tone);

    // Guards Pending, Stopping and Started.
    std::mutex Lock;
    std::condition_variable Wakeup;
    std::deque<Tone> Pending;
    bool Stopping = false;
    bool Started = false;
    std::thread Worker;

    // Owned by the worker thread.
    unsigned Device = 0;
    int SampleRate = 0;
    bool DeviceFailed = false;
};

} // namespace platform::desktop
