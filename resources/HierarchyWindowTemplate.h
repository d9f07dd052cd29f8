// Dialog template 102: the hierarchy window.
#pragma once

#include "platform/Dialog.h"

#include <cstdint>

namespace hierarchywindow {

inline constexpr std::uint16_t TemplateId = 102;

inline constexpr int Tree = 1010;
inline constexpr int PresetCombo = 1012;
// Lies over the preset list; hidden until a right click swaps them.
inline constexpr int PresetEdit = 1057;
inline constexpr int NewObjectButton = 1013;
inline constexpr int DeleteButton = 1014;
inline constexpr int UpButton = 1015;
inline constexpr int DownButton = 1016;
inline constexpr int ApplyPresetButton = 1025;
inline constexpr int NewPresetButton = 1026;
inline constexpr int ClearPresetButton = 1027;
// The bitmap button that opens the About box.
inline constexpr int AboutButton = 1031;
// Opens the "Presets" page: the preset input and the glide.
inline constexpr int GlideButton = 1144;

} // namespace hierarchywindow

const platform::DialogTemplate& HierarchyWindowTemplate();
