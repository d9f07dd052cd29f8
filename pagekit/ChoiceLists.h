// Drop-down lists whose entry index is the value they choose: an effect's
// Method and a modifier's target parameter.
#pragma once

#include "platform/Types.h"

#include <cstdint>
#include <optional>
#include <span>

// Empties the list, adds the names in order (an entry's index is its value)
// and selects the entry of `selected`.
void FillIndexList(platform::WindowHandle page, int listId, std::span<const char* const> names,
                   int selected);
// The selected entry's index, or none when nothing is selected.
std::optional<int> ChosenIndex(platform::WindowHandle page, int listId);

// The Parameter list of a modifier page: "Disabled", then the names of the
// driven object's parameters in order; the entry of targetParameter is
// selected (255 selects "Disabled"). With no driven object (null names) the
// list stays empty.
void FillParameterList(platform::WindowHandle page, int listId,
                       std::optional<std::span<const char* const>> parameterNames,
                       std::uint8_t targetParameter);
// The chosen target (entry - 1 in 8 bits, so "Disabled" is 255), or none when
// nothing is selected.
std::optional<std::uint8_t> ChosenParameter(platform::WindowHandle page, int listId);
