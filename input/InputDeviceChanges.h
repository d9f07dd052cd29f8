// Capture devices and MIDI ports that come and go while the program runs.
// When the machine's lists change, each device is matched to its record by
// name: one not seen before gets a record appended to its list, one that
// went is marked absent (its record stays, so listeners and pickers keep
// it), and one that comes back under the same name is its old record again,
// started again when its tick was left on. The sources pages and every
// input picker are brought up to date.
#pragma once

class WaveInputDevice;
class MidiInputDevice;

// Reads the machine's lists again whenever the backend says they changed.
// UI thread; ShutdownPlatform forgets it.
void WatchInputDevices();

// Reads both lists again now. UI thread.
void UpdateInputDevices();

// Told on the UI thread of each record that appeared or came back during an
// update, after the lists, pages and pickers show it: wave or midi is the
// record, the other null. None by default; ResetInputState forgets it.
using InputAppearedHandler = void (*)(WaveInputDevice* wave, MidiInputDevice* midi);
void SetInputAppearedHandler(InputAppearedHandler handler);
