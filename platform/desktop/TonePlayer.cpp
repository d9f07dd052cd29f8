/*
 * Turns queued tones into sine samples on one worker thread and feeds them to an SDL device. Play
 * adds to a locked queue and starts the thread on the first accepted tone; Run takes the tones in
 * order and hands each to Render, which works in short chunks so that it notices a stop soon. Stop
 * raises a flag that is not lowered again, then waits for the thread to report its end. Both sides
 * hold the shared state by shared_ptr.
 */
#include "platform/desktop/TonePlayer.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

namespace platform::desktop {
namespace {

constexpr int DefaultBeepHz = 800;
constexpr int DefaultBeepMs = 150;
// Rendering runs ahead of playback by at most this much, so a long tone
// never fills the memory and Stop is prompt.
constexpr int AheadMs = 300;
constexpr int ChunkMs = 50;
// Fades at both ends keep the tone from clicking.
constexpr int FadeMs = 5;
constexpr float Amplitude = 0.25f;
// How long Stop waits for the thread.
constexpr auto StopWait = std::chrono::milliseconds(1000);

struct Tone {
    int FrequencyHz = 0;
    int DurationMs = 0;
};

} // namespace

struct TonePlayer::Shared {
    // Guards Pending, Stopping, Started and Ended.
    std::mutex Lock;
    // Wakeup tells the worker of a new tone or a stop; Finished tells Stop that the worker is
    // done.
    std::condition_variable Wakeup;
    std::condition_variable Finished;
    std::deque<Tone> Pending;
    bool Stopping = false;
    bool Started = false;
    bool Ended = false;

    // Set before the thread starts; the device is the backend's.
    SDL_AudioDeviceID Device = 0;
    int SampleRate = 0;

    // Takes Lock itself, so it must not be called with Lock held.
    bool StopRequested() {
        std::lock_guard<std::mutex> guard(Lock);
        return Stopping;
    }
    void Render(const Tone& tone);
};

TonePlayer::TonePlayer(SDL_AudioDeviceID device, int sampleRate)
    : State(std::make_shared<Shared>()) {
    State->Device = device;
    State->SampleRate = sampleRate;
}

TonePlayer::~TonePlayer() {
    Stop();
}

void TonePlayer::Play(int frequencyHz, int durationMs) {
    // The default beep replaces the duration passed in as well.
    if (frequencyHz == 0) {
        frequencyHz = DefaultBeepHz;
        durationMs = DefaultBeepMs;
    }
    // The range a tone generator accepts; anything else is silent.
    if (frequencyHz < 37 || frequencyHz > 32767 || durationMs <= 0)
        return;
    Shared& s = *State;
    std::lock_guard<std::mutex> guard(s.Lock);
    if (s.Stopping)
        return;
    s.Pending.push_back({frequencyHz, durationMs});
    if (!s.Started) {
        s.Started = true;
        // Captures the shared state and not this, so a detached thread can outlive the TonePlayer.
        // The new thread waits for Lock until Play returns.
        Worker = std::thread([shared = State] { Run(shared); });
    }
    s.Wakeup.notify_one();
}

bool TonePlayer::Stop() {
    Shared& s = *State;
    {
        std::lock_guard<std::mutex> guard(s.Lock);
        s.Stopping = true;
        s.Pending.clear();
    }
    s.Wakeup.notify_one();
    if (!Worker.joinable())
        return true;
    bool ended = false;
    {
        std::unique_lock<std::mutex> guard(s.Lock);
        // The predicate also covers a thread that ended before this wait began.
        ended = s.Finished.wait_for(guard, StopWait, [&] { return s.Ended; });
    }
    if (ended) {
        Worker.join();
        return true;
    }
    Worker.detach();
    return false;
}

void TonePlayer::Shared::Render(const Tone& tone) {
    // Lengths are in samples: 150 ms at 48000 Hz is 7200, with a fade of 240 and chunks of 2400.
    // The fade takes at most half of a short tone and is at least 1, as it is a divisor below.
    const long total = static_cast<long>(tone.DurationMs) * SampleRate / 1000;
    const long fade =
        std::max(1L, std::min(total / 2, static_cast<long>(FadeMs) * SampleRate / 1000));
    const long chunk = static_cast<long>(ChunkMs) * SampleRate / 1000;
    const std::uint32_t aheadBytes =
        static_cast<std::uint32_t>(AheadMs) * SampleRate / 1000 * sizeof(float);
    const double step = 2.0 * M_PI * tone.FrequencyHz / SampleRate;
    std::vector<float> samples(static_cast<std::size_t>(chunk));
    for (long done = 0; done < total;) {
        if (StopRequested())
            return;
        // Sleeps in short steps while enough is queued, so a stop request is seen between them.
        if (SDL_GetQueuedAudioSize(Device) > aheadBytes) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        long count = std::min(chunk, total - done);
        for (long i = 0; i < count; ++i) {
            // Counted from the start of the tone, not of the chunk, so the wave runs on without a
            // jump between chunks.
            long n = done + i;
            // The smallest of full level, rise and fall. With a fade of 240, sample 120 is at half
            // level, and the last sample is at 1/240.
            float envelope = std::min(
                {1.0f, static_cast<float>(n) / fade, static_cast<float>(total - n) / fade});
            samples[static_cast<std::size_t>(i)] =
                Amplitude * envelope * static_cast<float>(std::sin(step * n));
        }
        // SDL copies the samples, so the buffer can be refilled for the next chunk.
        SDL_QueueAudio(Device, samples.data(), static_cast<std::uint32_t>(count * sizeof(float)));
        done += count;
    }
}

void TonePlayer::Run(const std::shared_ptr<Shared>& shared) {
    Shared& s = *shared;
    for (;;) {
        Tone tone;
        {
            // Held only while taking a tone, so Play is not blocked during rendering.
            std::unique_lock<std::mutex> guard(s.Lock);
            s.Wakeup.wait(guard, [&] { return s.Stopping || !s.Pending.empty(); });
            if (s.Stopping)
                break;
            tone = s.Pending.front();
            s.Pending.pop_front();
        }
        // Without a sound server the tones are dropped in silence.
        if (s.Device != 0 && s.SampleRate > 0 && !s.StopRequested())
            s.Render(tone);
    }
    {
        std::lock_guard<std::mutex> guard(s.Lock);
        // Set under Lock so that Stop cannot miss it between testing Ended and going to sleep.
        s.Ended = true;
    }
    s.Finished.notify_all();
}

} // namespace platform::desktop
