// Dialog template 107: the texture page.
#pragma once

#include "platform/Dialog.h"

#include <cstdint>

namespace texturepage {

inline constexpr std::uint16_t TemplateId = 107;

inline constexpr int LoadFromClipboardButton = 1034;
inline constexpr int LoadFromFileButton = 1035;
inline constexpr int UnloadButton = 1036;
// The wave and MIDI source pages use 1042 for their lists too, so the id alone does not tell which
// list sent a message.
inline constexpr int TextureListBox = 1042;
inline constexpr int NameField = 1043;

} // namespace texturepage

const platform::DialogTemplate& TexturePageTemplate();
