#include "input/InputState.h"

#include "input/InputPrivateState.h"
#include "input/MidiInputDevice.h"
#include "input/WaveInputDevice.h"

// UI thread only, but for CaptureTitleWindow, which the capture thread
// reads (an atomic).
WaveInputDevice* WaveInputList = nullptr;
WaveInputDevice* SelectedWaveSource = nullptr;
MidiInputDevice* MidiInputList = nullptr;
MidiInputDevice* SelectedMidiSource = nullptr;
std::atomic<std::uint32_t> CaptureTitleWindow{0};
InputPrivateState InputPrivate;

void ResetInputState() {
    // First, so the capture thread stops retitling a window that is about to
    // go.
    CaptureTitleWindow = 0;
    // Each record unlinks itself from WaveInputList or MidiInputList.
    DestroyAllWaveInputs();
    DestroyAllMidiInputs();
    SelectedWaveSource = nullptr;
    SelectedMidiSource = nullptr;
    InputPrivate = InputPrivateState{};
}
