// Hears the ALSA sequencer's announcements (ports and clients that start or
// end) on a thread of its own, subscribed to the system announce port, and
// wakes the loop, which then reads the MIDI ports again.
#pragma once

#include <alsa/asoundlib.h>

#include <atomic>
#include <memory>
#include <thread>

namespace platform::desktop {

class SequencerWatch {
  public:
    // None when the sequencer does not open or gives no announcements.
    static std::unique_ptr<SequencerWatch> Start();
    // Stops and joins the thread, then closes the sequencer.
    ~SequencerWatch();
    SequencerWatch(const SequencerWatch&) = delete;
    SequencerWatch& operator=(const SequencerWatch&) = delete;

    // UI thread: whether a port or client came or went since the last call.
    bool TakeChanges();

  private:
    SequencerWatch(snd_seq_t* sequencer, int stopFd);
    void Run();

    snd_seq_t* const Sequencer;
    // Written once by the UI thread to end the thread's wait.
    const int StopFd;
    // Set by the thread, taken by the UI thread; the atomic is its own guard.
    std::atomic<bool> Changed{false};
    std::thread Thread;
};

} // namespace platform::desktop
