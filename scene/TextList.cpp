/*
 * Keeps texts in arrival order in Items and finds them through Slots, a hash table of places
 * probed linearly from the hash's low bits. Place enlarges and refills the table before probing,
 * so a free slot remains to end every walk. Texts leave only all together, through Take, so probe
 * chains stay unbroken.
 */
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

// Does not look for duplicates, and needs a free slot to stop at.
void TextList::Index(std::size_t place) {
    const std::size_t hash = HashOf(Items[place]);
    const std::size_t mask = Slots.size() - 1;
    std::size_t slot = hash & mask;
    while (Slots[slot] != 0)
        slot = (slot + 1) & mask;
    Slots[slot] = Tag(hash) | static_cast<std::uint64_t>(place + 1);
}

TextList::Placed TextList::Place(std::string text) {
    // Keeps the table at most half full after an append: with 4 texts held, 8 slots are fewer than
    // 10, so 16 are allotted.
    if (Slots.size() < 2 * (Items.size() + 1)) {
        Slots.assign(std::bit_ceil(2 * (Items.size() + 1)), 0);
        for (std::size_t i = 0; i < Items.size(); ++i)
            Index(i);
    }
    // One walk of the probe sequence finds the text or the free slot it
    // goes into: a table far larger than the caches costs one miss a text.
    const std::size_t hash = HashOf(text);
    const std::size_t mask = Slots.size() - 1;
    std::size_t slot = hash & mask;
    for (; Slots[slot] != 0; slot = (slot + 1) & mask) {
        const std::uint64_t entry = Slots[slot];
        const std::size_t place = (entry & 0xFFFFFFFFu) - 1;
        if ((entry & 0xFFFFFFFF00000000u) == Tag(hash) && Items[place] == text)
            return Placed{place, false};
    }
    Items.push_back(std::move(text));
    // Items has already grown, so its size is the new place plus 1, nonzero even when the tag is
    // 0.
    Slots[slot] = Tag(hash) | static_cast<std::uint64_t>(Items.size());
    return Placed{Items.size() - 1, true};
}

bool TextList::Contains(std::string_view text) const {
    return Locate(text) >= 0;
}

std::vector<std::string> TextList::Take() {
    std::vector<std::string> texts = std::move(Items);
    Items.clear();
    // The slots hold places in Items, so they must go with the texts.
    Slots.clear();
    return texts;
}
