// Dialog template 104: the Surface page.
#pragma once

#include "platform/Dialog.h"
#include "resources/PageControlIds.h"

#include <cstdint>

namespace surfacepage {

// Four shared names are imported singly below, and not the whole namespace, so
// surfacepage::YTrackbar does not exist and a use of it fails to compile.
inline constexpr std::uint16_t TemplateId = 104;

using pagecontrols::PositionPad;
using pagecontrols::XField;
using pagecontrols::YField;
using pagecontrols::ZField;
// The page's one vertical trackbar: Z.
inline constexpr int ZTrackbar = 1027;
// Angle A has 1028 and 1029, but B has 1010 and 1011, and C 1012 and 1013: the ids cannot be
// reached by counting up from A.
inline constexpr int AngleATrackbar = 1028;
inline constexpr int AngleBTrackbar = 1010;
inline constexpr int AngleCTrackbar = 1012;
inline constexpr int AngleAField = 1029;
inline constexpr int AngleBField = 1011;
inline constexpr int AngleCField = 1013;
inline constexpr int FrontTexturePicker = 1038;
inline constexpr int BackTexturePicker = 1039;
inline constexpr int TransparencyTrackbar = 1030;
inline constexpr int TransparencyField = 1031;
inline constexpr int DetailTrackbar = 1032;
inline constexpr int DetailField = 1033;

} // namespace surfacepage

const platform::DialogTemplate& SurfacePageTemplate();
