// Drop-down lists that offer a choice of MIDI input: every input in
// MidiInputList order (InputDeviceChanges.h), then "< none >".
#pragma once

#include "platform/Types.h"

class MidiInputDevice;

// Empties the list and adds every input's name with the record as datum,
// then "< none >" with datum 0. Answers 1.
int FillMidiInputPicker(platform::WindowHandle combo);
// Adds to every picker filled so far, whose window is still there, an entry
// for each input it lacks (one that appeared since), keeping its choice.
void RefreshMidiInputPickers();
// The chosen input while it exists; none for "< none >" or no selection.
MidiInputDevice* PickedMidiInput(platform::WindowHandle combo);
// Selects the last entry whose datum is the record ("< none >" for none) and
// answers 1; answers 0 and leaves the selection alone when none has it.
int SelectMidiInput(platform::WindowHandle combo, const MidiInputDevice* record);
