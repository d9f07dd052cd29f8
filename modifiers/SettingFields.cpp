/*
 * Carries values between page fields and the variables that a caller's table points to. A change
 * is matched by field id, and the parsed text is written straight through the pointer, so those
 * variables must outlive the call.
 */
#include "modifiers/SettingFields.h"

#include "pagekit/NumberText.h"
#include "platform/Dialog.h"

#include <cctype>
#include <string>

using namespace platform;

void ShowSetting(WindowHandle page, const NumberSetting& setting) {
    ShowNumber(page, setting.FieldId, *setting.Value);
}

void ShowSetting(WindowHandle page, const NoteSetting& setting) {
    SetDialogItemText(page, setting.FieldId, std::to_string(*setting.Value));
}

bool SettingChanged(WindowHandle page, std::span<const NumberSetting> settings, int fieldId) {
    for (const NumberSetting& setting : settings) {
        if (setting.FieldId != fieldId)
            continue;
        *setting.Value = ReadNumberField(page, fieldId, SettingFieldLength);
        return true;
    }
    // False lets a caller with several tables try the next, as the Midi page does with notes and
    // then values.
    return false;
}

bool SettingChanged(WindowHandle page, std::span<const NoteSetting> settings, int fieldId) {
    for (const NoteSetting& setting : settings) {
        if (setting.FieldId != fieldId)
            continue;
        // Cut before parsing, so digits past the limit never count.
        const std::string text = GetDialogItemText(page, fieldId).substr(0, SettingFieldLength);
        *setting.Value = ParseNoteNumber(text.c_str());
        return true;
    }
    return false;
}

std::uint8_t ParseNoteNumber(const char* text) {
    // The character tests need unsigned values; a negative char would be undefined behaviour.
    const auto* at = reinterpret_cast<const unsigned char*>(text);
    while (std::isspace(*at))
        ++at;
    bool negative = false;
    if (*at == '+' || *at == '-')
        negative = *at++ == '-';
    // Only the low 8 bits count, so the digits are summed modulo 256 and
    // no text, however long, overflows.
    unsigned value = 0;
    // "300" runs 3, 30, then 300 & 0xFF = 44.
    for (; std::isdigit(*at); ++at)
        value = (value * 10 + (*at - '0')) & 0xFF;
    // "-0" gives 256, which the mask turns back into 0.
    return static_cast<std::uint8_t>(negative ? (256 - value) & 0xFF : value);
}
