// Drop-down lists that offer a choice of wave input: every input in
// WaveInputList order (InputDeviceChanges.h), then "< none >".
#pragma once

#include "platform/Types.h"

class WaveInputDevice;

// Empties the list and adds every input's name with the record as datum,
// then "< none >" with datum 0. Answers 1.
int FillWaveInputPicker(platform::WindowHandle combo);
// Adds to every picker filled so far, whose window is still there, an entry
// for each input it lacks (one that appeared since), keeping its choice.
void RefreshWaveInputPickers();
// The chosen input while it exists; none for "< none >" or no selection.
WaveInputDevice* PickedWaveInput(platform::WindowHandle combo);
// Selects the last entry whose datum is the record ("< none >" for none) and
// answers 1; answers 0 and leaves the selection alone when none has it.
int SelectWaveInput(platform::WindowHandle combo, const WaveInputDevice* record);
