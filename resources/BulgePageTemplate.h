// Dialog template 101: the Bulge page.
#pragma once

#include "platform/Dialog.h"
#include "resources/PageControlIds.h"

#include <cstdint>

namespace bulgepage {

inline constexpr std::uint16_t TemplateId = 101;

using namespace pagecontrols;
inline constexpr int RadiusTrackbar = 1008;
// These two ids are the page's own; pagecontrols names can also be reached through bulgepage, so
// new ids must not clash with them.
inline constexpr int RadiusField = 1009;

} // namespace bulgepage

const platform::DialogTemplate& BulgePageTemplate();
