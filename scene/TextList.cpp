#include "scene/TextList.h"

#include <bit>
#include <functional>

namespace {

std::size_t HashOf(std::string_view text) {
    return std::hash<std::string_view>{}(text);
}

// A slot's high half: the hash's, compared before the text itself is.
std::uint64_t Tag(std::size_t hash) {
    return static_cast<std::uint64_t>(hash) & 0xFFFFFFFF00000000u;
}

} // namespace

std::int64_t TextList::Locate(std::string_view text) const {
    if (Slots.empty())
        return -1;
    const std::size_t hash = HashOf(text);
    const std::size_t mask = Slots.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const std::uint64_t entry = Slots[slot];
        if (entry == 0)
            return -1;
        const std::size_t place = (entry & 0xFFFFFFFFu) - 1;
        if ((entry & 0xFFFFFFFF00000000u) == Tag(hash) && Items[place] == text)
            return static_cast<std::int64_t>(place);
    }
}

void TextList::Index(std::size_t place) {
    const std::size_t hash = HashOf(Items[place]);
    const std::size_t mask = Slots.size() - 1;
    std::size_t slot = hash & mask;
    while (Slots[slot] != 0)
        slot = (slot + 1) & mask;
    Slots[slot] = Tag(hash) | static_cast<std::uint64_t>(place + 1);
}

bool TextList::Add(std::string text) {
    if (Locate(text) >= 0)
        return false;
    Items.push_back(std::move(text));
    if (Slots.size() < 2 * Items.size()) {
        Slots.assign(std::bit_ceil(4 * Items.size()), 0);
        for (std::size_t i = 0; i < Items.size(); ++i)
            Index(i);
    } else {
        Index(Items.size() - 1);
    }
    return true;
}

bool TextList::Contains(std::string_view text) const {
    return Locate(text) >= 0;
}

std::vector<std::string> TextList::Take() {
    std::vector<std::string> texts = std::move(Items);
    Items.clear();
    Slots.clear();
    return texts;
}
