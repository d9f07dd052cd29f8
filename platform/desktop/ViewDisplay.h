// The monitor the program's view opens on: VONDREL_DISPLAY=N, with monitors
// counted from 0 as the display server lists them.
#pragma once

#include "platform/Types.h"

#include <optional>
#include <string_view>

namespace platform::desktop {

// The monitor number in the text: decimal digits only, else none.
std::optional<int> ParseDisplayNumber(std::string_view text);

// Reads VONDREL_DISPLAY once the display is open. A value that is not a
// number, or names no monitor, is reported in one line on standard error,
// and the view then opens where it would without it.
void ChooseViewDisplay();

// Before the view is first shown: moves it onto the chosen monitor, at the
// place it would have had on the monitor it was on. The editor and the
// dialogs stay where they open. Acts once in a run.
void PlaceOnViewDisplay(WindowHandle view);

} // namespace platform::desktop
