// MIDI inputs: short messages from the machine's MIDI input ports, handed
// over on the input's own thread (which may run at real-time priority).
//
// Every function here is for the UI thread (AssertUiThread). The callbacks
// (DeviceTypes.h) name their thread.
#pragma once

#include "platform/DeviceTypes.h"

#include <cstddef>
#include <string>

namespace platform {

// The MIDI input ports the machine offers now, and their names.
std::size_t MidiInputDeviceCount();
std::string MidiInputDeviceName(std::size_t index);

// Opens the port with that index, stopped. The callbacks get `user`.
MidiInputOpenResult OpenMidiInput(std::size_t index, const MidiInputCallbacks& callbacks,
                                  void* user);
// Starts delivering messages.
MidiInputResult StartMidiInput(MidiInputHandle input);
// Stops and closes the input: when it returns, no callback of it runs any
// more, nor will. Closing none or a closed handle does nothing.
void CloseMidiInput(MidiInputHandle input);

} // namespace platform
