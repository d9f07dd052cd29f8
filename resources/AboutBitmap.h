// Bitmap 105: the picture on the hierarchy window's About button, 24 x 24 in
// 16 colours.
#pragma once

#include "platform/Types.h"

inline constexpr int AboutBitmapId = 105;
inline constexpr int AboutBitmapSide = 24;

// The bitmap's image, created on first use; the window system must be running.
platform::ImageHandle AboutBitmap();
