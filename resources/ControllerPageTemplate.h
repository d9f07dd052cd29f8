// Dialog template 122: the Controller modifier's page.
#pragma once

#include "platform/Dialog.h"
#include "resources/PageControlIds.h"

#include <cstdint>

namespace controllerpage {

inline constexpr std::uint16_t TemplateId = 122;

using namespace pagecontrols;
// "Any", then "1" to "16".
inline constexpr int ChannelList = 1120;
// "CC 0" to "CC 127", then "Pitch Bend".
inline constexpr int SourceList = 1121;
inline constexpr int LowParamField = 1122;
inline constexpr int HighParamField = 1123;
inline constexpr int GlideField = 1124;
inline constexpr int GlideTrackbar = 1125;
// "Learn", and "Learning..." while it waits for a message.
inline constexpr int LearnButton = 1126;
// What the modifier listens to, as "Channel 3, CC 21".
inline constexpr int BindingLabel = 1127;

} // namespace controllerpage

const platform::DialogTemplate& ControllerPageTemplate();
