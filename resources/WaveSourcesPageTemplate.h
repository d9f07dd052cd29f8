// Dialog template 119: the "Wave Sources" page.
#pragma once

#include "platform/Dialog.h"

#include <cstdint>

namespace wavesourcespage {

inline constexpr std::uint16_t TemplateId = 119;

inline constexpr int SourceList = 1042;
inline constexpr int EnabledBox = 1063;
// How the chosen input measures its pitch: "Classic" or "Accurate".
inline constexpr int PitchMethodList = 1101;

} // namespace wavesourcespage

const platform::DialogTemplate& WaveSourcesPageTemplate();
