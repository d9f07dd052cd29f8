#include "scene/Presets.h"

std::int32_t CurrentPresetId = 1;
PresetEntry* PresetList = nullptr;

void DeleteAllPresetEntries() {
    while (PresetList) {
        PresetEntry* next = PresetList->Next;
        delete PresetList;
        PresetList = next;
    }
}

PresetEntry* FindPresetEntry(std::int32_t id) {
    for (PresetEntry* entry = PresetList; entry; entry = entry->Next)
        if (entry->Id == id)
            return entry;
    return nullptr;
}
