// Dialog template 111: the Sphere page.
#pragma once

#include "platform/Dialog.h"
#include "resources/PageControlIds.h"

#include <cstdint>

namespace spherepage {

inline constexpr std::uint16_t TemplateId = 111;

using namespace pagecontrols;
// 1008 and 1009 are the rate pair on the Ripple and Sine Curve pages; here they hold the radius,
// so handlers must know the page.
inline constexpr int RadiusTrackbar = 1008;
inline constexpr int RadiusField = 1009;
inline constexpr int AngleTrackbar = 1028;
inline constexpr int AngleField = 1029;
inline constexpr int EnabledCheckBox = 1060;

} // namespace spherepage

const platform::DialogTemplate& SpherePageTemplate();
