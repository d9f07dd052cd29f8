// Dialog template 108: the Ripple page.
#pragma once

#include "platform/Dialog.h"
#include "resources/PageControlIds.h"

#include <cstdint>

namespace ripplepage {

inline constexpr std::uint16_t TemplateId = 108;

using namespace pagecontrols;
// The six numbers below match those of Length, Falloff and Rate on the Midi effect's page, so a
// bare id says nothing until the page is known.
inline constexpr int WavelengthTrackbar = 1061;
inline constexpr int WavelengthField = 1013;
inline constexpr int FalloffTrackbar = 1010;
inline constexpr int FalloffField = 1011;
inline constexpr int RateTrackbar = 1008;
inline constexpr int RateField = 1009;

} // namespace ripplepage

const platform::DialogTemplate& RipplePageTemplate();
