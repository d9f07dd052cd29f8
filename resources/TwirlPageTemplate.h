// Dialog template 112: the Twirl's page, "Curl Properties".
#pragma once

#include "platform/Dialog.h"
#include "resources/PageControlIds.h"

#include <cstdint>

namespace twirlpage {

inline constexpr std::uint16_t TemplateId = 112;

using namespace pagecontrols;
// Falloff takes 1008 and 1009 here; on the Ripple page those are the rate, and falloff is 1010 and
// 1011.
inline constexpr int FalloffTrackbar = 1008;
inline constexpr int FalloffField = 1009;
inline constexpr int AngleTrackbar = 1028;
inline constexpr int AngleField = 1029;

} // namespace twirlpage

const platform::DialogTemplate& TwirlPageTemplate();
