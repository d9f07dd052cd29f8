#include "platform/Mnemonic.h"

namespace platform {

MnemonicText ShowMnemonic(std::string_view text) {
    MnemonicText result;
    result.Shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&' || i + 1 == text.size()) {
            result.Shown += text[i];
            continue;
        }
        // The ampersand itself is never shown; the next character is, and
        // is underlined unless it is the second of "&&".
        ++i;
        if (text[i] != '&' && result.Underlined == std::string::npos)
            result.Underlined = result.Shown.size();
        result.Shown += text[i];
    }
    return result;
}

char MnemonicLetter(std::string_view text) {
    MnemonicText shown = ShowMnemonic(text);
    if (shown.Underlined == std::string::npos)
        return 0;
    char c = shown.Shown[shown.Underlined];
    if (c >= 'A' && c <= 'Z')
        c = static_cast<char>(c - 'A' + 'a');
    return c;
}

} // namespace platform
