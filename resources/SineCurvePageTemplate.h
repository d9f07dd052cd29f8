// Dialog template 113: the Sine Curve page.
#pragma once

#include "platform/Dialog.h"
#include "resources/PageControlIds.h"

#include <cstdint>

namespace sinecurvepage {

inline constexpr std::uint16_t TemplateId = 113;

using namespace pagecontrols;
// The wavelength and rate pairs carry the same numbers as on the Ripple page.
inline constexpr int WavelengthTrackbar = 1061;
inline constexpr int WavelengthField = 1013;
// 1028 and 1029 also serve as the angle pair on the Sphere and Twirl pages.
inline constexpr int AngleTrackbar = 1028;
inline constexpr int AngleField = 1029;
inline constexpr int RateTrackbar = 1008;
inline constexpr int RateField = 1009;

} // namespace sinecurvepage

const platform::DialogTemplate& SineCurvePageTemplate();
