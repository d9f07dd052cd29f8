// The headless backend's state: one start's, and what outlives a stop.
#include "platform/headless/HeadlessState.h"

#include "platform/headless/OffscreenGl.h"

#include <thread>

namespace platform::headless::detail {

// Function-local, so that the state is made on its first use: a test may set
// up the machine before anything else ran.
HeadlessState& State() {
    static HeadlessState state;
    return state;
}

LastingHeadlessState& Lasting() {
    static LastingHeadlessState lasting;
    return lasting;
}

void VirtualInput::Forget() {
    std::lock_guard lock(Lock);
    Started = false;
    // A feed that saw it started is counted in Feeding by then, and is let
    // finish with the callbacks it found.
    while (Feeding.load() != 0)
        std::this_thread::yield();
    Handle = 0;
    Wave = {};
    Midi = {};
    User = nullptr;
    LostPending = false;
    LostReason.clear();
}

void ResetHeadlessState() {
    // What lasting holds (the driver's framebuffer entry points with their
    // look-up, and the handle counters) outlives every stop.
    HeadlessState& s = State();
    // EGL lets go of the contexts and framebuffers before their records go.
    ReleaseOffscreenGl();
    s.Offscreen = OffscreenState{};
    // Each input is closed under its lock before its record goes.
    for (auto* list : {&s.Inputs.Wave, &s.Inputs.Midi}) {
        for (const std::unique_ptr<VirtualInput>& input : *list)
            input->Forget();
        list->clear();
    }
    s.Inputs.WaveCount = 0;
    s.Inputs.MidiCount = 0;
    s.Inputs.ChangePending = false;
    MachineRecord& r = s.Record;
    r.Machine = MachineSettings{};
    r.PendingAnswers.clear();
    r.Wake.Clear();
    {
        std::lock_guard lock(r.ClipboardMutex);
        r.Clipboard.reset();
        r.ClipboardText.clear();
    }
    {
        std::lock_guard lock(r.TonesMutex);
        r.Tones.clear();
    }
    {
        std::lock_guard lock(r.MessageBoxesMutex);
        r.MessageBoxes.clear();
    }
}

} // namespace platform::headless::detail
