// What the wave and MIDI input pickers share: entries whose datum is a
// record, then "< none >" with datum 0.
#pragma once

#include "platform/Types.h"

#include <string_view>
#include <vector>

void BeginInputPicker(platform::WindowHandle combo);
void AddInputPickerEntry(platform::WindowHandle combo, std::string_view name, const void* record);
void EndInputPicker(platform::WindowHandle combo);
// The selected entry's datum; false when nothing is selected.
bool PickedInputDatum(platform::WindowHandle combo, const void*& datum);
// Selects the last entry with the datum; false, selection unchanged, when
// none has it.
bool SelectInputDatum(platform::WindowHandle combo, const void* datum);

// Keeps a filled picker among pickers (once), so the inputs that appear
// later reach it.
void RememberInputPicker(std::vector<platform::WindowHandle>& pickers,
                         platform::WindowHandle combo);
// Drops the pickers whose window is gone.
void ForgetClosedInputPickers(std::vector<platform::WindowHandle>& pickers);
// Adds an entry for the record unless one has it already; the chosen entry
// stays chosen, also in a list that is open.
void AddInputPickerEntryOnce(platform::WindowHandle combo, std::string_view name,
                             const void* record);
