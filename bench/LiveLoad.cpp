// The frame under live input: a MIDI input flooded with 10,000 messages a
// second and two capture streams at their full rate, fed from threads of
// their own through the headless backend's virtual devices, so the program's
// own queues, atomics and hand-offs carry them as on a desktop. The scene is
// the benchmark scene with a Midi modifier (notes) and a Frequency modifier
// (pitch) on every surface: listeners whose work per frame does not grow with
// the notes, so whatever a frame loses to the load is waiting, not work.
#include "LiveLoad.h"

#include "BenchScene.h"
#include "effects/RippleEffect.h"
#include "input/MidiInputDevice.h"
#include "input/MidiListener.h"
#include "input/WaveInputDevice.h"
#include "modifiers/FrequencyModifier.h"
#include "modifiers/MidiModifier.h"
#include "platform/WaveInput.h"
#include "platform/headless/Headless.h"
#include "scene/Effect.h"
#include "scene/Surface.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <thread>
#include <vector>

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int MidiMessagesPerSecond = 10000;
constexpr int CaptureStreams = 2;

// The feeding threads, started and stopped around each loaded stretch.
class Load {
  public:
    void Start() {
        Running = true;
        Threads.emplace_back([this] { FeedMidi(); });
        for (int stream = 0; stream < CaptureStreams; ++stream)
            Threads.emplace_back([this, stream] { FeedWave(stream); });
    }
    void Stop() {
        Running = false;
        for (std::thread& thread : Threads)
            thread.join();
        Threads.clear();
    }
    std::uint64_t MidiSent() const { return Sent; }

  private:
    // Note on and off in turn over two octaves, ten messages a millisecond.
    void FeedMidi() {
        auto next = Clock::now();
        int note = 48;
        bool on = true;
        while (Running) {
            for (int i = 0; i < MidiMessagesPerSecond / 1000; ++i) {
                const std::uint32_t status = on ? 0x90 : 0x80;
                platform::headless::FeedMidiMessage(0, status | (note << 8) | (100 << 16));
                ++Sent;
                if (!on)
                    note = note == 72 ? 48 : note + 1;
                on = !on;
            }
            next += std::chrono::milliseconds(1);
            std::this_thread::sleep_until(next);
        }
    }
    // 64-sample blocks of a tone, 256 a second, as the sound system hands
    // them over.
    void FeedWave(int stream) {
        std::vector<std::uint8_t> block(platform::WaveBlockBytes);
        const double hz = stream == 0 ? 440.0 : 660.0;
        std::uint64_t sample = 0;
        auto next = Clock::now();
        const auto period = std::chrono::nanoseconds(1'000'000'000LL * platform::WaveBlockBytes /
                                                     platform::WaveSampleRate);
        while (Running) {
            for (std::uint8_t& value : block)
                value = static_cast<std::uint8_t>(
                    128 + 100 * std::sin(6.283185307 * hz * static_cast<double>(sample++) /
                                         platform::WaveSampleRate));
            platform::headless::FeedWaveBlock(static_cast<std::size_t>(stream), block.data());
            next += period;
            std::this_thread::sleep_until(next);
        }
    }

    std::atomic<bool> Running{false};
    std::atomic<std::uint64_t> Sent{0};
    std::vector<std::thread> Threads;
};

// One virtual MIDI input and two capture inputs, opened and started, and a
// listener of each kind on every surface's Ripple.
void AddLiveInputs() {
    platform::headless::SetMidiInputs({"Flood"});
    platform::headless::SetWaveInputs({"Left", "Right"});
    new MidiInputDevice(0); // owned by MidiInputList
    for (std::uint32_t i = 0; i < CaptureStreams; ++i)
        new WaveInputDevice(i); // owned by WaveInputList
    MidiInputList->SetEnabled(1);
    for (WaveInputDevice* wave = WaveInputList; wave; wave = wave->Next)
        wave->SetEnabled(1);
    int index = 0;
    for (Surface* surface = SurfaceList; surface; surface = surface->Next, ++index) {
        for (Effect* effect = surface->Effects; effect; effect = effect->Next) {
            if (!dynamic_cast<RippleEffect*>(effect))
                continue;
            auto* notes = new MidiModifier;
            notes->TargetParameter = 1;
            effect->AddModifier(notes); // owned by the effect
            AttachListener(notes, MidiInputList);
            auto* pitch = new FrequencyModifier;
            pitch->TargetParameter = 0;
            pitch->Input = index % 2 == 0 ? WaveInputList : WaveInputList->Next;
            effect->AddModifier(pitch); // owned by the effect
        }
    }
}

struct Stretches {
    std::vector<double> Loaded;
    std::vector<double> Quiet;
};

double At(std::vector<double> times, double quantile) {
    if (times.empty())
        return 0;
    std::sort(times.begin(), times.end());
    const std::size_t at =
        std::min(times.size() - 1, static_cast<std::size_t>(quantile * (times.size() - 1) + 0.5));
    return times[at];
}

} // namespace

void LiveLoadSpread(int pairs) {
    BuildScene(16, 64);
    Design().Select();
    AddLiveInputs();
    Load load;
    Stretches stretches;
    // Loaded and quiet stretches of five seconds in turn, so the machine's
    // drift falls on both alike.
    const auto stretch = std::chrono::seconds(5);
    for (int pair = 0; pair < pairs; ++pair) {
        for (bool loaded : {true, false}) {
            if (loaded)
                load.Start();
            std::vector<double>& times = loaded ? stretches.Loaded : stretches.Quiet;
            const auto end = Clock::now() + stretch;
            while (Clock::now() < end) {
                const auto start = Clock::now();
                Frame();
                times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
            }
            if (loaded)
                load.Stop();
        }
    }
    std::uint64_t dropped = 0;
    for (Surface* surface = SurfaceList; surface; surface = surface->Next)
        for (Effect* effect = surface->Effects; effect; effect = effect->Next)
            for (Modifier* modifier = effect->Modifiers; modifier; modifier = modifier->Next)
                if (auto* notes = dynamic_cast<MidiModifier*>(modifier))
                    dropped += notes->DroppedMidiMessages();
    const double quietMedian = At(stretches.Quiet, 0.5);
    const double loadedWorst = At(stretches.Loaded, 1.0);
    const double quietWorst = At(stretches.Quiet, 1.0);
    std::printf("%-44s quiet: median %.2f ms, 99%% %.2f ms, worst %.2f ms (%zu frames)\n",
                "frames under live input, 2 x 5 s a pair:", quietMedian * 1e3,
                At(stretches.Quiet, 0.99) * 1e3, quietWorst * 1e3, stretches.Quiet.size());
    std::printf("%-44s loaded: median %.2f ms, 99%% %.2f ms, worst %.2f ms (%zu frames)\n", "",
                At(stretches.Loaded, 0.5) * 1e3, At(stretches.Loaded, 0.99) * 1e3,
                loadedWorst * 1e3, stretches.Loaded.size());
    std::printf("%-44s worst loaded / quiet median %.2f, worst loaded / worst quiet %.2f, "
                "median loaded / quiet %.2f; %llu MIDI messages sent, %llu dropped\n",
                "", loadedWorst / quietMedian, loadedWorst / quietWorst,
                At(stretches.Loaded, 0.5) / quietMedian,
                static_cast<unsigned long long>(load.MidiSent()),
                static_cast<unsigned long long>(dropped));
}

} // namespace bench
