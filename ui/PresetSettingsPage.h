// The "Presets" page (dialog 123), opened by the hierarchy window's Glide
// button as the window's open page: which MIDI input chooses presets with its
// program changes, and how long and along which curve a preset transition
// glides. It edits the scene's own settings, so it belongs to no object.
#pragma once

#include "platform/Types.h"

// The page, hidden, owned by owner.
platform::WindowHandle CreatePresetSettingsPage(platform::WindowHandle owner);
platform::LResult PresetSettingsPageProc(platform::WindowHandle page, platform::Message message,
                                         platform::WParam wParam, platform::LParam lParam);
