// Dialog template 123: the "Presets" page, opened by the hierarchy window's
// Glide button: the scene's preset input and its glide.
#pragma once

#include "platform/Dialog.h"

#include <cstdint>

namespace presetsettingspage {

inline constexpr std::uint16_t TemplateId = 123;

// The MIDI input whose program changes choose presets.
inline constexpr int PresetInputPicker = 1140;
// Glide seconds, 0 to 10, and its trackbar in tenths of a second.
inline constexpr int GlideField = 1141;
inline constexpr int GlideTrackbar = 1142;
// "Linear" or "Smooth".
inline constexpr int CurvePicker = 1143;

} // namespace presetsettingspage

const platform::DialogTemplate& PresetSettingsPageTemplate();
