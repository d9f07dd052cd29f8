// Mnemonics in control texts: "&x" marks x as the control's letter, "&&" is
// one literal ampersand. Texts keep their ampersands; only drawing and the
// keyboard read them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// A text as it is drawn: the ampersands taken out, and the byte offset in
// Shown of the letter to underline (npos when there is none).
struct MnemonicText {
    std::string Shown;
    std::size_t Underlined = std::string::npos;
};
MnemonicText ShowMnemonic(std::string_view text);

// The mnemonic letter of a text in lower case, 0 when it has none. Only the
// first marked letter counts.
char MnemonicLetter(std::string_view text);

} // namespace platform
