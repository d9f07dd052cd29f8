// Plays tones one after another through SDL's audio playback, on a thread of
// its own, so that a caller never waits for a tone or for the sound server.
#pragma once

#include <memory>
#include <thread>

namespace platform::desktop {

class TonePlayer {
  public:
    TonePlayer();
    TonePlayer(const TonePlayer&) = delete;
    TonePlayer& operator=(const TonePlayer&) = delete;
    ~TonePlayer();

    // Queues a tone; frequency 0 is the default beep. Thread-safe; returns at once.
    void Play(int frequencyHz, int durationMs);
    // Stops the thread; tones still queued are dropped, and so are later ones.
    // A sound server that takes the connection but never answers holds the
    // thread inside SDL for half a minute; Stop waits a second at most and
    // then leaves the thread to end with the process. Answers whether the
    // thread has ended (only then may SDL be shut down).
    bool Stop();

  private:
    struct Shared;
    static void Run(const std::shared_ptr<Shared>& shared);

    // What the thread uses; it holds its own reference, so a thread left
    // behind never outlives it.
    std::shared_ptr<Shared> State;
    // Started by Play under Shared::Lock; joined or left by Stop only after
    // it has set Stopping under that lock, so no Play touches it any more.
    std::thread Worker;
};

} // namespace platform::desktop
