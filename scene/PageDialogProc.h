// The dialog procedure of every object property page.
#pragma once

#include "platform/Types.h"

// Keeps the page's object (the creation parameter of its first WM_INITDIALOG)
// in the page's user data and forwards every message to the object's
// PageProc. A page whose user data holds no object answers 0.
platform::LResult PageDialogProc(platform::WindowHandle dialog, platform::Message message,
                                 platform::WParam wParam, platform::LParam lParam);
