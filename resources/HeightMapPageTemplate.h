// Dialog template 116: the Height Map page. It carries the Bulge page's
// caption, "Bulge Properties".
#pragma once

#include "platform/Dialog.h"
#include "resources/PageControlIds.h"

#include <cstdint>

namespace heightmappage {

inline constexpr std::uint16_t TemplateId = 116;

using namespace pagecontrols;
inline constexpr int TexturePicker = 1060;

} // namespace heightmappage

const platform::DialogTemplate& HeightMapPageTemplate();
