// A wake that any thread may give without a lock or an allocation (a sound
// callback's), and that one waiting thread takes: an eventfd, whose write and
// read are single system calls. Wakes given while no one waits add up to one.
#pragma once

namespace platform {

class WakeSignal {
  public:
    WakeSignal();
    ~WakeSignal();
    WakeSignal(const WakeSignal&) = delete;
    WakeSignal& operator=(const WakeSignal&) = delete;

    // Any thread: ends a Wait in progress, or the next one at once.
    void Raise() const noexcept;
    // One thread at a time: blocks until raised or timeoutMs passed (forever
    // when negative); true when raised. Takes every wake given so far.
    bool Wait(int timeoutMs) const noexcept;
    // Forgets the wakes given so far, without waiting.
    void Clear() const noexcept;

  private:
    // -1 when the system gave no eventfd: then Wait only sleeps, for at most
    // a hundredth of a second when asked to wait forever.
    int Fd = -1;
};

} // namespace platform
