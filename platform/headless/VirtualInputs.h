// Internal to the headless backend: the virtual sound and MIDI inputs behind
// the backend table's entries (Headless.h has the tests' side).
#pragma once

#include "platform/MidiInput.h"
#include "platform/WaveInput.h"

#include <cstddef>
#include <string>

namespace platform::headless::detail {

std::size_t VirtualWaveCount();
std::string VirtualWaveName(std::size_t index);
WaveInputOpenResult OpenVirtualWave(std::size_t index, const WaveInputCallbacks& callbacks,
                                    void* user);
std::string StartVirtualWave(WaveInputHandle input);
void CloseVirtualWave(WaveInputHandle input);

std::size_t VirtualMidiCount();
std::string VirtualMidiName(std::size_t index);
MidiInputOpenResult OpenVirtualMidi(std::size_t index, const MidiInputCallbacks& callbacks,
                                    void* user);
MidiInputResult StartVirtualMidi(MidiInputHandle input);
void CloseVirtualMidi(MidiInputHandle input);

// UI thread: tells the owners of lost inputs; true when it told any.
bool ReportLostInputs();
// UI thread: whether an input was added or removed since the last call.
bool TakeInputChange();

} // namespace platform::headless::detail
