// Numbers as the property pages show and read them: three significant digits
// out, the longest leading number in.
#pragma once

#include "platform/Types.h"

#include <cstddef>
#include <string>
#include <string_view>

// Text of a number with 3 significant digits: fixed notation for decimal
// exponents -1 to 2, else d.dde+XXX; trailing zeros after the point dropped,
// the point kept ("0.", "1.5", "180", "5.e-002").
std::string FormatNumber(double value);
// The longest leading part of the text that reads as a decimal number
// (blanks, sign, digits with an optional point, optional exponent); 0 when
// there is none. A number too large for a double reads as the largest one.
double ParseNumber(std::string_view text);

// Numeric fields are read through a 24-byte buffer: at most 23 characters.
inline constexpr std::size_t NumberFieldLength = 23;
double ReadNumberField(platform::WindowHandle page, int fieldId,
                       std::size_t maxLength = NumberFieldLength);
// Sets the field's text to FormatNumber(value); the field echoes it back
// through EN_CHANGE at once.
void ShowNumber(platform::WindowHandle page, int fieldId, double value);
