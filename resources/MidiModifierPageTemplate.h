// Dialog template 103: the Midi modifier's page.
#pragma once

#include "platform/Dialog.h"
#include "resources/PageControlIds.h"

#include <cstdint>

namespace midimodifierpage {

inline constexpr std::uint16_t TemplateId = 103;

using namespace pagecontrols;
// These ids are unique within the page alone: 1013 is Length on the Midi effect's page, and 1014
// is Height there.
inline constexpr int LowNoteField = 1013;
inline constexpr int HighNoteField = 1014;
inline constexpr int LowParamField = 1015;
inline constexpr int HighParamField = 1017;

} // namespace midimodifierpage

const platform::DialogTemplate& MidiModifierPageTemplate();
