// The page of the tree's "Wave Sources" item: every wave input by name, and
// whether the one chosen last captures. It belongs to no object; the choice
// outlives it in SelectedWaveSource.
#pragma once

#include "platform/Types.h"

// Creates the page (dialog 119), hidden, owned by the given window.
platform::WindowHandle CreateWaveSourcesPage(platform::WindowHandle owner);

platform::LResult WaveSourcesPageProc(platform::WindowHandle page, platform::Message message,
                                      platform::WParam wParam, platform::LParam lParam);

// Sets the open page's box from the chosen input's Enabled (after a device
// went away). Nothing when the page is closed.
void RefreshWaveSourcesPage();
