/*
 * Describes the Midi effect's page as a static table: two lists above a divider, then four number
 * rows 15 units apart, from y 50 to y 95, each with a label, a field and a trackbar.
 */
#include "resources/MidiEffectPageTemplate.h"

#include "resources/TemplateStyles.h"

using namespace platform;
using namespace midieffectpage;
using namespace templatestyles;

// InputPicker sorts its entries as they are added, so a position in that list need not match the
// order of insertion; TypeList keeps the order it is filled in. The lists' heights, 100 and 64,
// count the dropped part as well as the closed box.
const DialogTemplate& MidiEffectPageTemplate() {
    static const DialogTemplate dialog{
        .Id = midieffectpage::TemplateId,
        .Caption = "Midi Properties",
        .Style = Page,
        .ExStyle = PageEx,
        .Width = 137,
        .Height = 111,
        .Controls =
            {
                {ComboBoxClass, TypeList, "", 35, 5, 95, 100, DropDownList},
                {StaticClass, -1, "Type", 5, 7, 30, 8, Label},
                {ComboBoxClass, InputPicker, "", 35, 20, 95, 64, SortedDropDownList},
                {StaticClass, -1, "Input", 5, 22, 30, 8, Label},
                {StaticClass, -1, "", 5, 40, 125, 1, Divider},
                {EditClass, FalloffField, "", 35, 50, 25, 12, NumberField},
                {TrackbarClass, FalloffTrackbar, "", 65, 51, 65, 10, HorizontalTrackbar},
                {StaticClass, -1, "Falloff", 5, 52, 30, 8, Label},
                {EditClass, HeightField, "", 35, 65, 25, 12, NumberField},
                {TrackbarClass, HeightTrackbar, "", 65, 66, 65, 10, HorizontalTrackbar},
                {StaticClass, -1, "Height", 5, 68, 30, 8, Label},
                {EditClass, LengthField, "", 35, 80, 25, 12, NumberField},
                {TrackbarClass, LengthTrackbar, "", 65, 81, 65, 10, HorizontalTrackbar},
                {StaticClass, -1, "Length", 5, 82, 30, 8, Label},
                {EditClass, RateField, "", 35, 95, 25, 12, NumberField},
                {TrackbarClass, RateTrackbar, "", 65, 96, 65, 10, HorizontalTrackbar},
                {StaticClass, -1, "Rate", 5, 98, 30, 8, Label},
            },
    };
    return dialog;
}
