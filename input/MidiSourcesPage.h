// The page of the tree's "Midi Sources" item: every MIDI input by name, and
// whether the one chosen last is open. It belongs to no object; the choice
// outlives it in SelectedMidiSource.
#pragma once

#include "platform/Types.h"

// Creates the page (dialog 115), hidden, owned by the given window.
platform::WindowHandle CreateMidiSourcesPage(platform::WindowHandle owner);

platform::LResult MidiSourcesPageProc(platform::WindowHandle page, platform::Message message,
                                      platform::WParam wParam, platform::LParam lParam);

// Sets the open page's box from the chosen input's Enabled (after a port
// went away). Nothing when the page is closed.
void RefreshMidiSourcesPage();
