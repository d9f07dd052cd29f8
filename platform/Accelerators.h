// The program's keyboard shortcuts, as one table for all its windows: a key
// pressed with exactly the table's modifiers becomes a command for the table's
// window, whichever of the program's windows has the keyboard.
#pragma once

#include "platform/Types.h"

#include <cstdint>
#include <vector>

namespace platform {

struct Accelerator {
    // A letter key is its capital letter ('S').
    WParam VirtualKey = 0;
    // MK_CONTROL and MK_SHIFT, exactly as they must be held. A key held with
    // neither is not a shortcut while a window that takes typed text (an
    // edit) has the focus.
    WParam Keys = 0;
    std::uint16_t Command = 0;
};

// Replaces the table. A matching key press while no modal operation is open
// sends the target WM_COMMAND with the command in the low word and 1 in the
// high word, and goes no further. An empty table, or a target that is gone,
// turns the shortcuts off.
void SetAccelerators(WindowHandle target, std::vector<Accelerator> table);

namespace detail {
// The press translated and sent when it matched; PressKey asks first.
bool TranslateAccelerator(WParam virtualKey, WParam keys);
} // namespace detail

} // namespace platform
