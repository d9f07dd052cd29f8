/*
 * Keeps the list of preset entries and starts the glide to one of them. Every surface sets its
 * ends before TransitionActive is raised, with the progress already back at 0.
 */
#include "scene/Presets.h"

#include "scene/FrameClock.h"
#include "scene/Surface.h"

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

PresetEntry* PresetAtPosition(int position) {
    // Places count from 1, so 0, a negative position or one past the end gives null.
    int at = 1;
    for (PresetEntry* entry = PresetList; entry; entry = entry->Next, ++at)
        if (at == position)
            return entry;
    return nullptr;
}

bool StartPresetTransition(std::int32_t id) {
    if (id == CurrentPresetId || !FindPresetEntry(id))
        return false;
    for (Surface* surface = SurfaceList; surface; surface = surface->Next)
        surface->BeginTransition(id);
    CurrentPresetId = id;
    TransitionProgress = 0;
    TransitionActive = true;
    return true;
}
