/*
 * Keeps a flat list of entries and the index of the selected one in step: insertions and deletions
 * shift the index so that it goes on naming the same entry. Nothing here redraws or tells a
 * parent.
 */
#include "platform/controls/ItemList.h"

#include "platform/NoCase.h"
#include "platform/controls/ControlSupport.h"

#include <algorithm>

namespace platform::detail {

int ItemList::Add(std::string_view text, bool sorted) {
    auto at = Entries.end();
    if (sorted) {
        // Finds the first entry greater than text, so among "a", "B", "c" a new "b" lands at index
        // 2. The search relies on the entries being in CompareNoCase order already.
        at = std::upper_bound(Entries.begin(), Entries.end(), text,
                              [](std::string_view value, const ListEntry& entry) {
                                  return CompareNoCase(value, entry.Text) < 0;
                              });
    }
    int index = static_cast<int>(at - Entries.begin());
    Entries.insert(at, ListEntry{std::string(text), 0});
    // The selection stays with its entry.
    if (Selection >= index)
        ++Selection;
    return index;
}

int ItemList::Insert(int index, std::string_view text) {
    if (index == -1)
        index = Count();
    if (index < 0 || index > Count())
        return -1;
    Entries.insert(Entries.begin() + index, ListEntry{std::string(text), 0});
    if (Selection >= index)
        ++Selection;
    return index;
}

int ItemList::Delete(int index) {
    if (!Valid(index))
        return -1;
    Entries.erase(Entries.begin() + index);
    // With entry 3 selected, deleting entry 1 makes the selection 2; deleting entry 3 itself
    // leaves none.
    if (Selection == index)
        Selection = -1;
    else if (Selection > index)
        --Selection;
    return Count();
}

void ItemList::Clear() {
    Entries.clear();
    Selection = -1;
}

int ItemList::Select(int index) {
    Selection = Valid(index) ? index : -1;
    return Selection;
}

int ItemList::FindPrefix(int start, std::string_view prefix) const {
    int count = Count();
    if (count == 0)
        return -1;
    // Starting one past start tries start itself last: with 4 entries and start 2 the order is 3,
    // 0, 1, 2.
    int first = Valid(start) ? start + 1 : 0;
    for (int i = 0; i < count; ++i) {
        int index = (first + i) % count;
        if (StartsWithNoCase(Entries[static_cast<std::size_t>(index)].Text, prefix))
            return index;
    }
    return -1;
}

} // namespace platform::detail
