// Dialog template 114: the About box.
#pragma once

#include "platform/Dialog.h"

#include <cstdint>

namespace aboutbox {

inline constexpr std::uint16_t TemplateId = 114;

} // namespace aboutbox

const platform::DialogTemplate& AboutBoxTemplate();
