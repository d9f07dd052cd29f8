// What the wave and MIDI input pickers share: entries whose datum is a
// record, then "< none >" with datum 0.
#pragma once

#include "platform/Types.h"

#include <string_view>

void BeginInputPicker(platform::WindowHandle combo);
void AddInputPickerEntry(platform::WindowHandle combo, std::string_view name, const void* record);
void EndInputPicker(platform::WindowHandle combo);
// The selected entry's datum; false when nothing is selected.
bool PickedInputDatum(platform::WindowHandle combo, const void*& datum);
// Selects the last entry with the datum; false, selection unchanged, when
// none has it.
bool SelectInputDatum(platform::WindowHandle combo, const void* datum);
