/*
 * Starts a PulseAudio connection and runs its main loop on the calling thread until the context is
 * ready, has failed, or the deadline passes.
 */
#include "platform/desktop/SoundServerProbe.h"

#include <pulse/pulseaudio.h>

#include <chrono>

namespace platform::desktop {

SoundServerAnswer ProbeSoundServer(int timeoutMs) {
    pa_mainloop* loop = pa_mainloop_new();
    if (!loop)
        return SoundServerAnswer::Absent;
    pa_context* context = pa_context_new(pa_mainloop_get_api(loop), "Vondrel probe");
    SoundServerAnswer answer = SoundServerAnswer::Absent;
    // No autospawn: a probe never starts a server.
    if (context && pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        // The answer if time runs out, so the loop changes it only on a definite state. A timeout
        // of zero or less skips the loop and reports this.
        answer = SoundServerAnswer::Silent;
        while (std::chrono::steady_clock::now() < deadline) {
            const pa_context_state_t state = pa_context_get_state(context);
            if (state == PA_CONTEXT_READY) {
                answer = SoundServerAnswer::Answers;
                break;
            }
            if (!PA_CONTEXT_IS_GOOD(state)) {
                answer = SoundServerAnswer::Absent;
                break;
            }
            // Waits for the server's answer at most 10 ms at a time.
            pa_mainloop_prepare(loop, 10 * 1000);
            // The context's state advances only while the loop is run, so each pass does one full
            // iteration before looking again.
            pa_mainloop_poll(loop);
            pa_mainloop_dispatch(loop);
        }
        pa_context_disconnect(context);
    }
    if (context)
        pa_context_unref(context);
    // Freed last, because the context was built on this loop's API.
    pa_mainloop_free(loop);
    return answer;
}

} // namespace platform::desktop
