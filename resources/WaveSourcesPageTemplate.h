// Dialog template 119: the "Wave Sources" page.
#pragma once

#include "platform/Dialog.h"

#include <cstdint>

namespace wavesourcespage {

inline constexpr std::uint16_t TemplateId = 119;

inline constexpr int SourceList = 1042;
inline constexpr int EnabledBox = 1063;

} // namespace wavesourcespage

const platform::DialogTemplate& WaveSourcesPageTemplate();
