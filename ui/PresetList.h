// The preset controls of the hierarchy window: the list of named presets with
// the edit box lying over it, and the Apply, New and Clear buttons. The ids
// and names are the scene's (scene/Presets.h); these show them and send the
// preset operations to the whole scene.
#pragma once

#include "platform/Types.h"

#include <cstdint>

// Refills the window's preset list in PresetList order, each entry with its
// id as datum, selecting the entry of CurrentPresetId (none when it has no
// entry).
void FillPresetList(platform::WindowHandle window);
// Enables the preset list only when there are presets.
void EnablePresetList(platform::WindowHandle window);

// "New": an entry with the smallest free id, appended and made current; no
// values are stored.
void NewPreset(platform::WindowHandle window);
// "Apply": every surface, effect and modifier stores its values under
// CurrentPresetId, whether or not it has an entry.
void ApplyPreset();
// "Clear": when CurrentPresetId has an entry, every object deletes that
// preset and the entry goes; CurrentPresetId keeps its value.
void ClearPreset(platform::WindowHandle window);
// A preset chosen in the list: the whole scene starts its glide towards it,
// unless it is the current one already.
void ChoosePreset(platform::WindowHandle window);
// The same choice by the preset's id, from the list, a key or a program
// change; an id with no entry changes nothing. An open hierarchy window's
// list shows the choice.
void ChoosePresetById(std::int32_t id);
// The preset at that place of PresetList, counted from 1; none there,
// nothing changes.
void ChoosePresetAt(int position);
// The preset after (next) or before the current one in PresetList; at either
// end nothing changes.
void ChooseNeighbourPreset(bool next);

// A right click on the preset list shows the edit box in its place; one on
// the edit box shows the list again.
void SwapPresetControls(platform::WindowHandle window, platform::WindowHandle clicked);
// The edit box lost the focus: the list comes back.
void ShowPresetListAgain(platform::WindowHandle window);
