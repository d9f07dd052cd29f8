// Numeric fields bound to a modifier's plain settings rather than to its
// parameters (the ranges of the Frequency and Midi modifiers). They show and
// read numbers as every page does, and echo the same way.
#pragma once

#include "platform/Types.h"

#include <cstddef>
#include <cstdint>
#include <span>

// Those pages read at most 11 characters of a field.
inline constexpr std::size_t SettingFieldLength = 11;

struct NumberSetting {
    int FieldId = 0;
    double* Value = nullptr;
};
// A note number, shown and read as a whole number.
struct NoteSetting {
    int FieldId = 0;
    std::uint8_t* Value = nullptr;
};

// Sets the field's text from the value (it echoes through EN_CHANGE).
void ShowSetting(platform::WindowHandle page, const NumberSetting& setting);
void ShowSetting(platform::WindowHandle page, const NoteSetting& setting);
// EN_CHANGE from a field: its setting takes the text's value. False when the
// id is none of them.
bool SettingChanged(platform::WindowHandle page, std::span<const NumberSetting> settings,
                    int fieldId);
bool SettingChanged(platform::WindowHandle page, std::span<const NoteSetting> settings,
                    int fieldId);

// The low 8 bits of the text read as a decimal integer: leading blanks and a
// sign allowed, reading stops at the first other character, nothing readable
// gives 0 ("300" is 44, "-1" is 255).
std::uint8_t ParseNoteNumber(const char* text);
