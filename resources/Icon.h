// Icon 106: the program's window icon, 16 x 16 in 16 colours.
#pragma once

#include "platform/Types.h"

inline constexpr int ProgramIconId = 106;

// The icon's image, created on first use; the window system must be running.
platform::ImageHandle ProgramIcon();
