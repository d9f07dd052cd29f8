// MIDI inputs: short messages from the machine's MIDI input ports, handed
// over on the input's own thread (which may run at real-time priority).
//
// Every function here is for the UI thread (AssertUiThread). The callbacks
// name their thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// An open MIDI input; Id 0 is none. Ids are never reused during a run.
struct MidiInputHandle {
    std::uint32_t Id = 0;
    constexpr explicit operator bool() const { return Id != 0; }
    friend constexpr bool operator==(MidiInputHandle, MidiInputHandle) = default;
};

struct MidiInputCallbacks {
    // On the input's thread, once per message, while the input is started:
    // kind MIM_DATA with the short message packed in first (status in bits
    // 0-7, the data bytes in 8-15 and 16-23) and the milliseconds since the
    // start in second. It must neither block nor allocate.
    void (*Message)(void* user, std::uint32_t kind, std::uint32_t first,
                    std::uint32_t second) = nullptr;
    // On the UI thread, from the message loop, when the port went away; no
    // Message call runs or follows once it is called. The handle stays open
    // until CloseMidiInput.
    void (*Lost)(void* user, const char* reason) = nullptr;
};

// The MIDI input ports the machine offers now, and their names.
std::size_t MidiInputDeviceCount();
std::string MidiInputDeviceName(std::size_t index);

struct MidiInputResult {
    // MMSYSERR_NOERROR on success; MMSYSERR_ALLOCATED when another program
    // holds the port; another error code otherwise.
    std::uint32_t Error = 0;
    // Why it failed, in one line; empty on success.
    std::string Detail;
};
struct MidiInputOpenResult {
    MidiInputHandle Handle;
    MidiInputResult Result;
};
// Opens the port with that index, stopped. The callbacks get `user`.
MidiInputOpenResult OpenMidiInput(std::size_t index, const MidiInputCallbacks& callbacks,
                                  void* user);
// Starts delivering messages.
MidiInputResult StartMidiInput(MidiInputHandle input);
// Stops and closes the input: when it returns, no callback of it runs any
// more, nor will. Closing none or a closed handle does nothing.
void CloseMidiInput(MidiInputHandle input);

} // namespace platform
