// State of the inputs that no other layer reaches: it is defined in
// InputState.cpp beside the input lists, and only input/ includes this header.
#pragma once

#include "input/InputDeviceChanges.h"
#include "platform/Types.h"

#include <atomic>
#include <cstdint>
#include <vector>

// The window the capture callback retitles: its handle's Id, 0 for none.
// Written on the UI thread, read on the capture thread.
extern std::atomic<std::uint32_t> CaptureTitleWindow;

// The sources pages open now. UI thread only.
struct InputPrivateState {
    platform::WindowHandle OpenWavePage;
    platform::WindowHandle OpenMidiPage;
    // Every input picker filled so far, to add the inputs that appear later;
    // those whose window is gone are dropped at the next update.
    std::vector<platform::WindowHandle> WavePickers;
    std::vector<platform::WindowHandle> MidiPickers;
    InputAppearedHandler InputAppeared = nullptr;
};
extern InputPrivateState InputPrivate;
