// Text compared without regard to the case of its letters, as sorted lists,
// combo boxes and the file dialog order their entries.
#pragma once

#include <string_view>

namespace platform::detail {

// <0, 0 or >0.
int CompareNoCase(std::string_view a, std::string_view b);
// Whether text starts with prefix, ignoring case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix);

} // namespace platform::detail
