// Dialog template 110: the Midi effect's page.
#pragma once

#include "platform/Dialog.h"
#include "resources/PageControlIds.h"

#include <cstdint>

namespace midieffectpage {

inline constexpr std::uint16_t TemplateId = 110;

using namespace pagecontrols;
inline constexpr int TypeList = 1066;
// A value's field and trackbar have separate ids with no fixed offset: Falloff is 1011 and 1010,
// Length 1013 and 1061. Code that ties the two together has to name both.
inline constexpr int FalloffField = 1011;
inline constexpr int FalloffTrackbar = 1010;
inline constexpr int HeightField = 1014;
inline constexpr int HeightTrackbar = 1012;
inline constexpr int LengthField = 1013;
inline constexpr int LengthTrackbar = 1061;
inline constexpr int RateField = 1009;
inline constexpr int RateTrackbar = 1008;

} // namespace midieffectpage

const platform::DialogTemplate& MidiEffectPageTemplate();
