// MIDI input ports through RtMidi: the ALSA sequencer, else JACK.
#pragma once

#include "platform/MidiInput.h"

#include <cstddef>
#include <string>

namespace platform::desktop {

std::size_t MidiPortCount();
std::string MidiPortName(std::size_t index);
MidiInputOpenResult OpenMidiPort(std::size_t index, const MidiInputCallbacks& callbacks,
                                 void* user);
MidiInputResult StartMidiPort(MidiInputHandle input);
void CloseMidiPort(MidiInputHandle input);
// UI thread, called from the loop: tells the owners of open ports that went
// away. True when it told any.
bool CheckMidiPortsPresent();
// UI thread: whether ports came or went since the last call, as the MIDI
// system announced them or as an open port was found gone; clears it.
bool TakeMidiPortChanges();
// Closes every port and the port list (the backend stops, and then forgets
// them); the clients of a JACK server that went away are set aside instead.
void CloseAllMidiPorts();

} // namespace platform::desktop
