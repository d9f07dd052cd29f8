// The About box (dialog 114), opened by the hierarchy window's bitmap button.
#pragma once

#include "platform/Types.h"

// Runs the box modally with no owner until the user closes it.
void ShowAboutBox();

platform::LResult AboutBoxProc(platform::WindowHandle dialog, platform::Message message,
                               platform::WParam wParam, platform::LParam lParam);
