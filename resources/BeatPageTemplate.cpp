/*
 * Lays out the Beat modifier's property page as data: a frame, then a flat list of controls, each
 * entry giving class, id, text, x, y, width, height and style. The ids come from the page's own
 * header and the shared pagecontrols set, the styles from templatestyles. Nothing here creates a
 * window, fills a list or sets a trackbar's range.
 */
#include "resources/BeatPageTemplate.h"

#include "resources/TemplateStyles.h"

using namespace platform;
using namespace beatpage;
using namespace templatestyles;

// Positions and sizes are in dialog units, which scale with the dialog's font. A label starts 2
// units below the top of its control, and the rightmost controls end at 160 (120 + 40, 135 + 25,
// 80 + 80), 7 short of the page's width of 167.
const DialogTemplate& BeatPageTemplate() {
    static const DialogTemplate dialog{
        .Id = beatpage::TemplateId,
        .Caption = "Beat Properties",
        .Style = Page,
        .ExStyle = PageEx,
        .Width = 167,
        .Height = 146,
        .Controls =
            {
                {ComboBoxClass, SourceList, "", 50, 5, 110, 50, DropDownList},
                {StaticClass, -1, "Source:", 5, 7, 40, 8, Label},
                {ComboBoxClass, InputPicker, "", 50, 20, 110, 70, DropDownList},
                {StaticClass, -1, "Input:", 5, 22, 40, 8, Label},
                {ComboBoxClass, MidiInputPicker, "", 50, 35, 110, 70, DropDownList},
                {StaticClass, -1, "Midi Input:", 5, 37, 40, 8, Label},
                {ComboBoxClass, ParameterList, "", 50, 50, 110, 70, ParameterDropDownList},
                {StaticClass, -1, "Parameter:", 5, 52, 40, 8, Label},
                {ComboBoxClass, DivisionList, "", 50, 65, 40, 70, DropDownList},
                {StaticClass, -1, "Division:", 5, 67, 40, 8, Label},
                {ComboBoxClass, ShapeList, "", 120, 65, 40, 50, DropDownList},
                {StaticClass, -1, "Shape:", 92, 67, 26, 8, Label},
                {EditClass, LowParamField, "", 50, 81, 25, 12, NumberField},
                {StaticClass, -1, "Low Param:", 5, 83, 40, 8, Label},
                {EditClass, HighParamField, "", 135, 81, 25, 12, NumberField},
                {StaticClass, -1, "High Param:", 85, 83, 45, 8, Label},
                {EditClass, DecayField, "", 50, 97, 25, 12, NumberField},
                {StaticClass, -1, "Decay:", 5, 99, 40, 8, Label},
                {TrackbarClass, DecayTrackbar, "", 80, 98, 80, 10, HorizontalTrackbar},
                {ButtonClass, TapButton, "Tap", 5, 120, 40, 14, PushButton},
                {StaticClass, TempoText, "", 50, 123, 110, 8, Label},
            },
    };
    return dialog;
}
