// Capture devices and MIDI ports that come and go while the program runs:
// the backend tells, from the message loop, that the machine's list of
// either changed, and the handler set here reads the lists again
// (WaveInput.h, MidiInput.h).
#pragma once

namespace platform {

using InputsChangedHandler = void (*)();

// The function the loop calls on the UI thread after the machine's capture
// devices or MIDI ports changed (one appeared or went); none by default, and
// none again after the window system shuts down. UI thread.
void SetInputsChangedHandler(InputsChangedHandler handler);

// For the backends: calls the handler, if any, on the UI thread.
void TellInputsChanged();

} // namespace platform
