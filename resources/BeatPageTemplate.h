// Dialog template 121: the Beat modifier's page.
#pragma once

#include "platform/Dialog.h"
#include "resources/PageControlIds.h"

#include <cstdint>

namespace beatpage {

inline constexpr std::uint16_t TemplateId = 121;

using namespace pagecontrols;
// Where the tempo comes from: "Wave", "Midi" or "Tap".
inline constexpr int SourceList = 1110;
// The MIDI input whose clock it follows (InputPicker is the wave input).
inline constexpr int MidiInputPicker = 1111;
// "1/4", "1/2", "1", "2", "4" beats.
inline constexpr int DivisionList = 1112;
inline constexpr int TapButton = 1113;
// The tempo found, in beats a minute.
inline constexpr int TempoText = 1114;
// "Pulse", "Ramp", "Swing".
inline constexpr int ShapeList = 1115;
inline constexpr int LowParamField = 1116;
inline constexpr int HighParamField = 1117;
inline constexpr int DecayField = 1118;
inline constexpr int DecayTrackbar = 1119;

} // namespace beatpage

const platform::DialogTemplate& BeatPageTemplate();
