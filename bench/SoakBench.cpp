// The soak: the whole program on the desktop backend for a long run, with a
// sound input capturing, a MIDI input delivering notes to two listeners
// drained every frame, and the scene gliding to the other of two presets
// every ten seconds (chosen in the editor's preset list, as a user would).
// Resident memory is sampled every minute and must stay within 5 % of its
// level after the first minute.
//
//   bench_soak MINUTES CAPTURE-TEXT MIDI-TEXT
//
// CAPTURE-TEXT and MIDI-TEXT pick the inputs whose names hold them. bench/
// soak.sh starts the servers, a MIDI sender at a show's rate, and this.
#include "app/Entry.h"
#include "effects/BulgeEffect.h"
#include "effects/RippleEffect.h"
#include "effects/SineCurveEffect.h"
#include "input/MidiInputDevice.h"
#include "input/MidiListener.h"
#include "input/WaveInputDevice.h"
#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/Messages.h"
#include "platform/UserInput.h"
#include "platform/Window.h"
#include "resources/HierarchyWindowTemplate.h"
#include "scene/FrameClock.h"
#include "scene/Surface.h"
#include "ui/HierarchyWindow.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using namespace platform;
using Clock = std::chrono::steady_clock;
namespace hw = hierarchywindow;

long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

// Stands in for a Midi effect or modifier: counts the notes it is handed.
class CountingListener : public MidiListener {
  public:
    void OnMidiMessage(MidiInputHandle, Message kind, MidiInputDevice*, std::uint32_t first,
                       std::uint32_t) override {
        if (kind == MIM_DATA && (first & 0xF0) == 0x90)
            ++Notes;
    }
    std::uint64_t Notes = 0;
};

// Every message box is written out and answered, so none holds the run.
int BoxesShown = 0;
void AnswerBoxes() {
    QueueModalStep([] {
        ++BoxesShown;
        std::printf("message box: %s\n", GetWindowText(GetTopLevelWindows().front()).c_str());
        AnswerMessageBox(IDOK);
        AnswerBoxes();
    });
}

template <typename Record> Record* FindByName(Record* list, std::string_view text) {
    for (Record* r = list; r; r = r->Next)
        if (r->Name.find(text) != std::string::npos)
            return r;
    return nullptr;
}

// Four surfaces with waves, rings and a bulge; then two presets that differ
// in places, sizes of the waves and the rings' centres.
void BuildScene() {
    for (int s = 0; s < 4; ++s) {
        auto* surface = new Surface; // owned by SurfaceList
        surface->RequestedDetailLevel = 96;
        surface->CurrentValues[SurfaceX] = 0.4 * (s % 2) - 0.2;
        surface->CurrentValues[SurfaceY] = 0.4 * (s / 2) - 0.2;
        surface->CurrentValues[SurfaceAngleB] = 20.0 * s;
        surface->AddEffect(new SineCurveEffect); // owned by the surface
        surface->AddEffect(new RippleEffect);
        surface->AddEffect(new BulgeEffect);
    }
    const WindowHandle editor = HierarchyWindowHandle;
    for (int preset = 0; preset < 2; ++preset) {
        int s = 0;
        for (Surface* surface = SurfaceList; surface; surface = surface->Next, ++s) {
            surface->CurrentValues[SurfaceZ] = preset == 0 ? -0.1 * s : 0.2 - 0.1 * s;
            surface->CurrentValues[SurfaceAngleA] = preset == 0 ? 0.0 : 30.0 + 10 * s;
            for (Effect* effect = surface->Effects; effect; effect = effect->Next)
                if (auto* ripple = dynamic_cast<RippleEffect*>(effect))
                    ripple->CurrentValues[RippleX] = preset == 0 ? -0.3 : 0.3;
        }
        ClickButton(GetDialogItem(editor, hw::NewPresetButton));
        ClickButton(GetDialogItem(editor, hw::ApplyPresetButton));
    }
}

void Pump(Clock::duration length) {
    const auto end = Clock::now() + length;
    while (Clock::now() < end)
        if (PumpMessage(false) == PumpResult::Idle)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s MINUTES CAPTURE-TEXT MIDI-TEXT\n", argv[0]);
        return 2;
    }
    const int minutes = std::atoi(argv[1]);
    if (!InitializePlatform()) {
        std::fprintf(stderr, "%s\n", PlatformStartError().c_str());
        return 2;
    }
    AnswerBoxes();
    if (!StartVondrel(SW_SHOWNORMAL))
        return 2;
    BuildScene();
    WaveInputDevice* wave = FindByName(WaveInputList, argv[2]);
    MidiInputDevice* midi = FindByName(MidiInputList, argv[3]);
    if (!wave || !midi) {
        std::fprintf(stderr, "no %s\n", wave ? "MIDI input" : "capture device");
        return 2;
    }
    CountingListener listeners[2];
    for (CountingListener& listener : listeners)
        AttachListener(&listener, midi);
    const bool enabled = wave->SetEnabled(1) == 1 && midi->SetEnabled(1) == 1;
    std::printf("capturing from %s, notes from %s: %s\n", wave->Name.c_str(), midi->Name.c_str(),
                enabled ? "enabled" : "NOT enabled");
    std::fflush(stdout);

    const WindowHandle presets = GetDialogItem(HierarchyWindowHandle, hw::PresetCombo);
    std::vector<long> samples;
    std::uint64_t frames = 0;
    std::uint32_t lastFrame = LastClock;
    const auto start = Clock::now();
    auto nextSwitch = start + std::chrono::seconds(10);
    auto nextSample = start + std::chrono::minutes(1);
    int preset = 0;
    while (Clock::now() < start + std::chrono::minutes(minutes)) {
        if (PumpMessage(false) == PumpResult::Idle)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (LastClock != lastFrame) {
            // A frame ran: the listeners drain as a Midi effect does.
            lastFrame = LastClock;
            ++frames;
            for (CountingListener& listener : listeners)
                listener.DeliverMidiMessages();
        }
        if (Clock::now() >= nextSwitch) {
            preset = 1 - preset;
            ChooseComboEntry(presets, preset);
            nextSwitch += std::chrono::seconds(10);
        }
        if (Clock::now() >= nextSample) {
            samples.push_back(ResidentKiB());
            std::printf("minute %zu: resident %ld KiB, frames %llu, notes %llu and %llu, "
                        "dropped %llu, estimate %.1f Hz, capture %d\n",
                        samples.size(), samples.back(), static_cast<unsigned long long>(frames),
                        static_cast<unsigned long long>(listeners[0].Notes),
                        static_cast<unsigned long long>(listeners[1].Notes),
                        static_cast<unsigned long long>(listeners[0].DroppedMidiMessages() +
                                                        listeners[1].DroppedMidiMessages()),
                        wave->EstimatedFrequency.load(), wave->Enabled.load());
            std::fflush(stdout);
            nextSample += std::chrono::minutes(1);
        }
    }

    int result = 1;
    if (samples.size() >= 2) {
        const long base = samples.front();
        double worst = 0;
        for (std::size_t i = 1; i < samples.size(); ++i)
            worst = std::max(worst, std::fabs(double(samples[i] - base)) / base);
        const long highest = *std::max_element(samples.begin(), samples.end());
        std::printf("after the first minute %ld KiB; the most %ld KiB; the largest change "
                    "%.2f %%: %s\n",
                    base, highest, 100 * worst, worst <= 0.05 ? "within 5 %" : "BEYOND 5 %");
        result = worst <= 0.05 && enabled && BoxesShown == 0 ? 0 : 1;
    }
    std::printf("frames %llu in %d minutes; message boxes %d\n",
                static_cast<unsigned long long>(frames), minutes, BoxesShown);
    for (CountingListener& listener : listeners)
        AttachListener(&listener, nullptr);
    Pump(std::chrono::milliseconds(10));
    DestroyAllWaveInputs();
    DestroyAllMidiInputs();
    ShutdownPlatform();
    return result;
}
