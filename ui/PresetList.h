// The preset controls of the hierarchy window: the list of named presets with
// the edit box lying over it, and the Apply, New and Clear buttons. The values
// themselves are kept by every object under the preset's id; this keeps the
// ids and names, and sends the preset operations to the whole scene.
#pragma once

#include "platform/Types.h"

#include <cstdint>
#include <string>

struct PresetEntry {
    // The following entry of PresetList; owned by the list.
    PresetEntry* Next = nullptr;
    // "Position " and the id.
    std::string Name;
    // Positive, unique within PresetList.
    std::int32_t Id = 0;
};

// The presets in creation order; owns its entries and lives for the whole run,
// whether the hierarchy window is open or not.
extern PresetEntry* PresetList;

// Frees every entry; PresetList is then empty.
void DeleteAllPresetEntries();

// The entry with the id, or null.
PresetEntry* FindPresetEntry(std::int32_t id);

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

// A right click on the preset list shows the edit box in its place; one on
// the edit box shows the list again.
void SwapPresetControls(platform::WindowHandle window, platform::WindowHandle clicked);
// The edit box lost the focus: the list comes back.
void ShowPresetListAgain(platform::WindowHandle window);
