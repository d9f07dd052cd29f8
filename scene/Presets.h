// The scene's presets: their ids and names, and the preset that the editor
// stores into and transitions towards. The values themselves are kept by
// every object under the preset's id.
#pragma once

#include <cstdint>
#include <string>

// The preset of the last transition started or preset created; 1 at start, so
// storing before any preset exists stores under id 1.
extern std::int32_t CurrentPresetId;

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

// The entry at that place of PresetList, counted from 1, or null.
PresetEntry* PresetAtPosition(int position);

// The whole scene starts its glide towards the preset: every surface (and
// through it every effect and modifier) begins its transition, the preset
// becomes current and the progress starts from 0. The current preset, or an
// id with no entry, changes nothing; answers whether a glide started. UI
// thread.
bool StartPresetTransition(std::int32_t id);
