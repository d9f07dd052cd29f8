/*
 * Listens for ALSA clients and ports coming, going or changing, and turns any burst of
 * announcements into one flag and a wake of the UI loop. Start opens and subscribes the sequencer
 * before it launches the thread, and Run then sleeps in poll on the sequencer and an eventfd. The
 * destructor signals that eventfd and joins before it closes either handle.
 */
#include "platform/desktop/SequencerWatch.h"

#include "platform/desktop/DesktopState.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <vector>

namespace platform::desktop {

std::unique_ptr<SequencerWatch> SequencerWatch::Start() {
    snd_seq_t* sequencer = nullptr;
    // Nonblocking mode lets Run read until the queue is empty and then return to poll, where the
    // stop is also heard.
    if (snd_seq_open(&sequencer, "default", SND_SEQ_OPEN_INPUT, SND_SEQ_NONBLOCK) < 0)
        return nullptr;
    snd_seq_set_client_name(sequencer, "Vondrel watch");
    const int port = snd_seq_create_simple_port(sequencer, "announcements",
                                                SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_NO_EXPORT,
                                                SND_SEQ_PORT_TYPE_APPLICATION);
    const int stopFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (port < 0 || stopFd < 0 ||
        snd_seq_connect_from(sequencer, port, SND_SEQ_CLIENT_SYSTEM, SND_SEQ_PORT_SYSTEM_ANNOUNCE) <
            0) {
        if (stopFd >= 0)
            close(stopFd);
        snd_seq_close(sequencer);
        return nullptr;
    }
    std::unique_ptr<SequencerWatch> watch(new SequencerWatch(sequencer, stopFd));
    // Started only once the object is complete, since Run uses its members; the raw pointer stays
    // valid because the destructor joins the thread.
    watch->Thread = std::thread([raw = watch.get()] { raw->Run(); });
    return watch;
}

SequencerWatch::SequencerWatch(snd_seq_t* sequencer, int stopFd)
    : Sequencer(sequencer), StopFd(stopFd) {}

SequencerWatch::~SequencerWatch() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(StopFd, &one, sizeof one);
    if (Thread.joinable())
        Thread.join();
    close(StopFd);
    snd_seq_close(Sequencer);
}

bool SequencerWatch::TakeChanges() {
    // Reads and clears in one step, so an announcement arriving meanwhile is kept for the next
    // call.
    return Changed.exchange(false);
}

// The watch's thread: waits for the sequencer or the stop, never polling.
void SequencerWatch::Run() {
    const int count = snd_seq_poll_descriptors_count(Sequencer, POLLIN);
    // Slot 0 is the stop eventfd; the sequencer's descriptors follow it.
    std::vector<pollfd> fds(static_cast<std::size_t>(count > 0 ? count : 0) + 1);
    fds[0] = {StopFd, POLLIN, 0};
    if (count > 0)
        snd_seq_poll_descriptors(Sequencer, fds.data() + 1, static_cast<unsigned>(count), POLLIN);
    for (;;) {
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (fds[0].revents != 0)
            return;
        bool changed = false;
        snd_seq_event_t* event = nullptr;
        // Drains all queued events, so several announcements cause a single wake.
        while (snd_seq_event_input(Sequencer, &event) >= 0 && event) {
            switch (event->type) {
            case SND_SEQ_EVENT_CLIENT_START:
            case SND_SEQ_EVENT_CLIENT_EXIT:
            case SND_SEQ_EVENT_CLIENT_CHANGE:
            case SND_SEQ_EVENT_PORT_START:
            case SND_SEQ_EVENT_PORT_EXIT:
            case SND_SEQ_EVENT_PORT_CHANGE:
                changed = true;
                break;
            default:
                break;
            }
            event = nullptr;
        }
        if (changed) {
            // Set before the wake, so the loop finds the flag when it runs.
            Changed = true;
            LastingDesktop().Wake.Raise();
        }
    }
}

} // namespace platform::desktop
