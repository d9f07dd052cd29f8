// Dialog template 117: the Move modifier's page.
#pragma once

#include "platform/Dialog.h"
#include "resources/PageControlIds.h"

#include <cstdint>

namespace movepage {

inline constexpr std::uint16_t TemplateId = 117;

using namespace pagecontrols;
inline constexpr int MinimumField = 1067;
// The same number as XField, which the directive above also brings into this namespace; on this
// page both names reach the Maximum field.
inline constexpr int MaximumField = 1001;
inline constexpr int OscillateCheckBox = 1063;
inline constexpr int RateTrackbar = 1008;
inline constexpr int RateField = 1009;

} // namespace movepage

const platform::DialogTemplate& MovePageTemplate();
