// A list of texts, each once, in the order they first came, that tells in
// constant time whether it holds a text: for the names and notes a scene file
// gives, which may run to hundreds of thousands.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TextList {
  public:
    // Where a text lies in the list, and whether it was appended just now.
    struct Placed {
        std::size_t Place = 0;
        bool Added = false;
    };
    // Appends the text unless the list holds it already; where it lies.
    Placed Place(std::string text);
    // Appends the text unless the list holds it already; true when appended.
    bool Add(std::string text) { return Place(std::move(text)).Added; }
    bool Contains(std::string_view text) const;
    const std::vector<std::string>& Texts() const { return Items; }
    // The texts, leaving the list empty.
    std::vector<std::string> Take();

  private:
    // Where the text lies in Items, or -1.
    std::int64_t Locate(std::string_view text) const;
    void Index(std::size_t place);

    std::vector<std::string> Items;
    // Open addressing: each slot 0 (empty), or a place in Items plus 1 in its
    // low half and the high half of the text's hash in its high half; a power
    // of two in number, at most half used.
    std::vector<std::uint64_t> Slots;
};
