/*
 * Forwards MIDI input calls to the active backend, after asserting that they come from the UI
 * thread. A handle from OpenMidiInput goes to StartMidiInput and finally to CloseMidiInput.
 */
#include "platform/MidiInput.h"

#include "platform/Backend.h"
#include "platform/Check.h"

namespace platform {

std::size_t MidiInputDeviceCount() {
    AssertUiThread("MidiInputDeviceCount");
    return ActiveBackend().MidiInputCount();
}

std::string MidiInputDeviceName(std::size_t index) {
    AssertUiThread("MidiInputDeviceName");
    return ActiveBackend().MidiInputName(index);
}

MidiInputOpenResult OpenMidiInput(std::size_t index, const MidiInputCallbacks& callbacks,
                                  void* user) {
    AssertUiThread("OpenMidiInput");
    // Both are required here, before the port is opened.
    VONDREL_CHECK(callbacks.Message && callbacks.Lost, "a MIDI input needs both callbacks");
    return ActiveBackend().OpenMidiInput(index, callbacks, user);
}

MidiInputResult StartMidiInput(MidiInputHandle input) {
    AssertUiThread("StartMidiInput");
    return ActiveBackend().StartMidiInput(input);
}

void CloseMidiInput(MidiInputHandle input) {
    AssertUiThread("CloseMidiInput");
    // A handle with Id 0 stops here and never reaches the backend.
    if (input)
        ActiveBackend().CloseMidiInput(input);
}

} // namespace platform
