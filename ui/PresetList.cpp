/*
 * Keeps three things in step: the linked list of presets, the combo box that mirrors it, and
 * CurrentPresetId. Choices by combo entry, position or neighbour all end in ChoosePresetById,
 * which starts the transition and then updates the combo box of an open window. Combo entries are
 * tied to presets by the id in their item data, not by index. CurrentPresetId can name a preset
 * that has no entry, as it does after ClearPreset, so the searches here must cope with finding
 * none.
 */
#include "ui/PresetList.h"

#include "document/RecoveryCopy.h"
#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "resources/HierarchyWindowTemplate.h"
#include "scene/Effect.h"
#include "scene/FrameClock.h"
#include "scene/Modifier.h"
#include "scene/Presets.h"
#include "scene/Surface.h"
#include "ui/HierarchyWindow.h"

using namespace platform;

namespace {

// Ids 1, 2 and 4 in use give 3, so the id of a cleared preset is handed out again; ClearPreset
// therefore has to drop the values stored under it too.
std::int32_t SmallestFreePresetId() {
    std::int32_t id = 1;
    while (FindPresetEntry(id))
        ++id;
    return id;
}

// Both controls change together, so one is visible whenever the other is hidden.
void ShowListInsteadOfEdit(WindowHandle window, bool showList) {
    ShowWindow(GetDialogItem(window, hierarchywindow::PresetCombo), showList ? SW_SHOW : SW_HIDE);
    ShowWindow(GetDialogItem(window, hierarchywindow::PresetEdit), showList ? SW_HIDE : SW_SHOW);
}

// Selects the entry of CurrentPresetId without refilling the list, which may
// be in the middle of telling its own choice.
void ShowCurrentPresetInList(WindowHandle window) {
    const WindowHandle list = GetDialogItem(window, hierarchywindow::PresetCombo);
    for (int index = 0; index < ComboGetCount(list); ++index) {
        if (static_cast<std::int32_t>(ComboGetItemData(list, index)) == CurrentPresetId) {
            // An entry the user has just picked is already selected, and the control is then left
            // alone.
            if (ComboGetCurSel(list) != index)
                ComboSetCurSel(list, index);
            return;
        }
    }
}

} // namespace

void FillPresetList(WindowHandle window) {
    const WindowHandle list = GetDialogItem(window, hierarchywindow::PresetCombo);
    ComboResetContent(list);
    for (const PresetEntry* entry = PresetList; entry; entry = entry->Next) {
        const int index = ComboAddString(list, entry->Name);
        // Uses the index the control returned, so the id lands on the right entry wherever the
        // control placed it.
        ComboSetItemData(list, index, entry->Id);
        if (entry->Id == CurrentPresetId)
            ComboSetCurSel(list, index);
    }
}

void EnablePresetList(WindowHandle window) {
    EnableWindow(GetDialogItem(window, hierarchywindow::PresetCombo), PresetList != nullptr);
}

void NewPreset(WindowHandle window) {
    auto* entry = new PresetEntry; // owned by PresetList from here on
    entry->Id = SmallestFreePresetId();
    entry->Name = "Position " + std::to_string(entry->Id);
    // Walks the links rather than the entries, so an empty list needs no case of its own: the new
    // entry then goes straight into PresetList.
    PresetEntry** link = &PresetList;
    while (*link)
        link = &(*link)->Next;
    *link = entry;
    // Must precede the refill, which selects the entry whose id equals CurrentPresetId.
    CurrentPresetId = entry->Id;
    FillPresetList(window);
    EnableWindow(GetDialogItem(window, hierarchywindow::PresetCombo), true);
    RequestRecoveryCopy();
}

void ApplyPreset() {
    // A surface passes the store on to its effects and they to their
    // modifiers; each then stores once more, which changes nothing further.
    for (Surface* surface = SurfaceList; surface; surface = surface->Next) {
        surface->StorePreset(CurrentPresetId);
        for (Effect* effect = surface->Effects; effect; effect = effect->Next) {
            effect->StorePreset(CurrentPresetId);
            for (Modifier* modifier = effect->Modifiers; modifier; modifier = modifier->Next)
                modifier->StorePreset(CurrentPresetId);
        }
    }
    RequestRecoveryCopy();
}

void ClearPreset(WindowHandle window) {
    for (PresetEntry** link = &PresetList; *link; link = &(*link)->Next) {
        PresetEntry* entry = *link;
        if (entry->Id != CurrentPresetId)
            continue;
        // The stored values go while the entry still exists, since its id is read for each
        // surface.
        for (Surface* surface = SurfaceList; surface; surface = surface->Next)
            surface->DeletePreset(entry->Id);
        *link = entry->Next;
        delete entry;
        // The loop must end here: after the last entry is cut out, *link is null and the loop's
        // step would dereference it.
        break;
    }
    FillPresetList(window);
    // Clearing the only preset leaves the list empty, and this then disables the combo box.
    EnablePresetList(window);
    RequestRecoveryCopy();
}

void ChoosePreset(WindowHandle window) {
    const WindowHandle list = GetDialogItem(window, hierarchywindow::PresetCombo);
    // Negative when nothing is selected, as after the current preset was cleared.
    const int index = ComboGetCurSel(list);
    if (index < 0)
        return;
    ChoosePresetById(static_cast<std::int32_t>(ComboGetItemData(list, index)));
}

void ChoosePresetById(std::int32_t id) {
    // When no transition starts, neither the list's selection nor the recovery copy is touched.
    if (!StartPresetTransition(id))
        return;
    // The list shows the preset whichever way it was chosen.
    if (HierarchyWindowHandle && IsWindow(HierarchyWindowHandle))
        ShowCurrentPresetInList(HierarchyWindowHandle);
    RequestRecoveryCopy();
}

void ChoosePresetAt(int position) {
    if (const PresetEntry* entry = PresetAtPosition(position))
        ChoosePresetById(entry->Id);
}

void ChooseNeighbourPreset(bool next) {
    const PresetEntry* previous = nullptr;
    // The variable previous trails one entry behind. With ids 1, 2, 4 and 2 current, next chooses
    // 4 and the other way 1; with 1 current, previous is still null and nothing changes.
    for (const PresetEntry* entry = PresetList; entry; previous = entry, entry = entry->Next) {
        if (entry->Id != CurrentPresetId)
            continue;
        const PresetEntry* neighbour = next ? entry->Next : previous;
        if (neighbour)
            ChoosePresetById(neighbour->Id);
        return;
    }
    // The current preset has no entry (it was cleared): either way starts
    // the list from its own end.
    const PresetEntry* last = PresetList;
    while (last && last->Next)
        last = last->Next;
    // With ids 1, 2, 4 and 3 just cleared, next chooses 1 and the other way 4. An empty list gives
    // null both ways, so nothing is chosen.
    if (const PresetEntry* end = next ? PresetList : last)
        ChoosePresetById(end->Id);
}

void SwapPresetControls(WindowHandle window, WindowHandle clicked) {
    if (clicked == GetDialogItem(window, hierarchywindow::PresetCombo))
        ShowListInsteadOfEdit(window, false);
    else if (clicked == GetDialogItem(window, hierarchywindow::PresetEdit))
        ShowListInsteadOfEdit(window, true);
}

void ShowPresetListAgain(WindowHandle window) {
    ShowListInsteadOfEdit(window, true);
}
