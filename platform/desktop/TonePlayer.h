// Plays tones one after another through an SDL playback device, on a thread
// of its own, so that a caller never waits for a tone or for the sound server.
// The backend opens and closes the device on the UI thread, where SDL's audio
// subsystem is started; the thread only queues samples to it.
#pragma once

#include <SDL.h>

#include <memory>
#include <thread>

namespace platform::desktop {

class TonePlayer {
  public:
    // Smaller buffers make a tone break up on a busy sound server.
    static constexpr int BufferSamples = 1024;

    // Plays through the open, started device of that sample rate; device 0
    // drops every tone.
    TonePlayer(SDL_AudioDeviceID device, int sampleRate);
    TonePlayer(const TonePlayer&) = delete;
    TonePlayer& operator=(const TonePlayer&) = delete;
    ~TonePlayer();

    // Queues a tone; frequency 0 is the default beep. Thread-safe; returns at once.
    void Play(int frequencyHz, int durationMs);
    // Stops the thread; tones still queued are dropped, and so are later ones.
    // Waits a second at most for a thread held inside SDL and then leaves it
    // to end with the process. Answers whether the thread has ended (only
    // then may the device be closed and SDL be shut down).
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
