/*
 * Describes the "Presets" page: a preset input list, a glide field with its trackbar, and a curve
 * list, returned as one constant table.
 */
#include "resources/PresetSettingsPageTemplate.h"

#include "resources/TemplateStyles.h"

using namespace platform;
using namespace presetsettingspage;
using namespace templatestyles;

// The glide field takes decimals such as 0.5, since NumberField has no ES_NUMBER; the trackbar
// counts tenths, so that value is position 5. The template sets no trackbar range.
const DialogTemplate& PresetSettingsPageTemplate() {
    static const DialogTemplate dialog{
        .Id = presetsettingspage::TemplateId,
        .Caption = "Presets",
        .Style = Page,
        .ExStyle = PageEx,
        .Width = 162,
        .Height = 58,
        .Controls =
            {
                {ComboBoxClass, PresetInputPicker, "", 55, 5, 100, 70, DropDownList},
                {StaticClass, -1, "Presets from:", 5, 7, 48, 8, Label},
                {EditClass, GlideField, "", 55, 22, 25, 12, NumberField},
                {StaticClass, -1, "Glide (s):", 5, 24, 48, 8, Label},
                {TrackbarClass, GlideTrackbar, "", 82, 21, 73, 15, HorizontalTrackbar},
                {ComboBoxClass, CurvePicker, "", 55, 39, 100, 40, DropDownList},
                {StaticClass, -1, "Curve:", 5, 41, 48, 8, Label},
            },
    };
    return dialog;
}
