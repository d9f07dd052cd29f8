// Dialog template 120: the Level modifier's page.
#pragma once

#include "platform/Dialog.h"
#include "resources/PageControlIds.h"

#include <cstdint>

namespace levelpage {

inline constexpr std::uint16_t TemplateId = 120;

using namespace pagecontrols;
// The input and parameter lists have no ids here; they use InputPicker and ParameterList from
// pagecontrols.
inline constexpr int LowLevelField = 1102;
inline constexpr int HighLevelField = 1103;
inline constexpr int LowParamField = 1104;
inline constexpr int HighParamField = 1105;
inline constexpr int AttackField = 1106;
inline constexpr int ReleaseField = 1107;
inline constexpr int AttackTrackbar = 1108;
// The Beat page's ids start at 1110, right after this one, so the range cannot simply grow
// upwards.
inline constexpr int ReleaseTrackbar = 1109;

} // namespace levelpage

const platform::DialogTemplate& LevelPageTemplate();
