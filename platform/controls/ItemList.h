// The entries of a list box or a combo box's list: text, item datum and the
// one selected entry.
#pragma once

#include "platform/Types.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform::detail {

struct ListEntry {
    std::string Text;
    LParam Data = 0;
};

// Read-only for backends.
struct ItemList {
    std::vector<ListEntry> Entries;
    // Index of the selected entry, -1 for none.
    int Selection = -1;

    int Count() const { return static_cast<int>(Entries.size()); }
    bool Valid(int index) const { return index >= 0 && index < Count(); }
    // Appends, or with sorted inserts in case-insensitive order after the
    // entries that compare equal. Answers the new entry's index.
    int Add(std::string_view text, bool sorted);
    // At index (-1: at the end), never sorted; -1 when index is out of range.
    int Insert(int index, std::string_view text);
    // Answers the number of entries left, -1 when index is out of range.
    int Delete(int index);
    void Clear();
    // Answers index, or -1 when it names no entry (the selection is then none).
    int Select(int index);
    // The first entry after start (wrapping; -1 searches from the top) whose
    // text begins with prefix, ignoring case; -1 when none does.
    int FindPrefix(int start, std::string_view prefix) const;
};

} // namespace platform::detail
