// Mouse editing in the main window: a drag moves or turns the selected surface
// or moves the selected effect.
#pragma once

#include "platform/Types.h"

// Handles a mouse move (and a left press, after its own steps) with the
// message's key flags and packed client position.
void MouseEdit(platform::WParam wParam, platform::LParam lParam);
