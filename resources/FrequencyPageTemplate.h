// Dialog template 118: the Frequency modifier's page.
#pragma once

#include "platform/Dialog.h"
#include "resources/PageControlIds.h"

#include <cstdint>

namespace frequencypage {

inline constexpr std::uint16_t TemplateId = 118;

using namespace pagecontrols;
inline constexpr int LowFreqField = 1013;
inline constexpr int HighFreqField = 1014;
inline constexpr int LowParamField = 1015;
// 1016 is skipped, so the four ids are not a consecutive run and cannot be reached by counting up
// from LowFreqField.
inline constexpr int HighParamField = 1017;

} // namespace frequencypage

const platform::DialogTemplate& FrequencyPageTemplate();
