// The keys that choose presets, in the view and the editor alike: 1 to 9 and
// 0 the presets 1 to 10 of the list, Page Down the next one and Page Up the
// previous one. They are shortcuts of the main window, so they work whichever
// of the program's windows has the keyboard, except while a field has the
// focus, which takes the digits as text.
#pragma once

#include "platform/Accelerators.h"

#include <cstdint>
#include <vector>

inline constexpr std::uint16_t FirstPresetKeyCommand = 40011; // to 40020: presets 1 to 10
inline constexpr std::uint16_t NextPresetCommand = 40021;
inline constexpr std::uint16_t PreviousPresetCommand = 40022;

// The table entries of the preset keys.
std::vector<platform::Accelerator> PresetKeyAccelerators();
// Chooses the preset a command of the table names; false for any other
// command.
bool HandlePresetKeyCommand(std::uint16_t command);
