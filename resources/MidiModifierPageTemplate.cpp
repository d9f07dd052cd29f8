/*
 * Describes the Midi modifier's page: the input and parameter lists run across the top, with the
 * note range below on the left and the parameter range on the right.
 */
#include "resources/MidiModifierPageTemplate.h"

#include "resources/TemplateStyles.h"

using namespace platform;
using namespace midimodifierpage;
using namespace templatestyles;

// Unlike the Midi effect's page, the input list here is unsorted, so entries stay in the order
// they are added. The four fields take free text, without ES_NUMBER, so whoever reads them must
// cope with signs, points and stray letters.
const DialogTemplate& MidiModifierPageTemplate() {
    static const DialogTemplate dialog{
        .Id = midimodifierpage::TemplateId,
        .Caption = "Midi Properties",
        .Style = Page,
        .ExStyle = PageEx,
        .Width = 162,
        .Height = 71,
        .Controls =
            {
                {ComboBoxClass, InputPicker, "", 45, 5, 110, 70, DropDownList},
                {StaticClass, -1, "Input:", 5, 7, 38, 8, Label},
                {ComboBoxClass, ParameterList, "", 45, 20, 110, 70, ParameterDropDownList},
                {StaticClass, -1, "Parameter:", 5, 22, 38, 8, Label},
                {EditClass, LowNoteField, "", 45, 36, 25, 12, NumberField},
                {StaticClass, -1, "Low Note:", 5, 38, 38, 8, Label},
                {EditClass, HighNoteField, "", 45, 52, 25, 12, NumberField},
                {StaticClass, -1, "High Note:", 5, 54, 38, 8, Label},
                {EditClass, LowParamField, "", 130, 36, 25, 12, NumberField},
                {StaticClass, -1, "Low Param:", 83, 38, 45, 8, Label},
                {EditClass, HighParamField, "", 130, 50, 25, 12, NumberField},
                {StaticClass, -1, "High Param:", 83, 52, 45, 8, Label},
            },
    };
    return dialog;
}
