// Dialog template 109: the Orbit modifier's page.
#pragma once

#include "platform/Dialog.h"
#include "resources/PageControlIds.h"

#include <cstdint>

namespace orbitpage {

inline constexpr std::uint16_t TemplateId = 109;

using namespace pagecontrols;
inline constexpr int SpeedTrackbar = 1012;
inline constexpr int SpeedField = 1013;

} // namespace orbitpage

const platform::DialogTemplate& OrbitPageTemplate();
