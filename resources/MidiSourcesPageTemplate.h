// Dialog template 115: the "Midi Sources" page.
#pragma once

#include "platform/Dialog.h"

#include <cstdint>

namespace midisourcespage {

inline constexpr std::uint16_t TemplateId = 115;

inline constexpr int SourceList = 1042;
inline constexpr int EnabledBox = 1063;

} // namespace midisourcespage

const platform::DialogTemplate& MidiSourcesPageTemplate();
