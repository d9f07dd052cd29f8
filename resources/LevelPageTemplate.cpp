/*
 * Describes the Level modifier's page as a table of controls: the input and parameter lists, a
 * block pairing the two levels on the left with the two parameter values on the right, then attack
 * and release, each with a field and a trackbar on one row.
 */
#include "resources/LevelPageTemplate.h"

#include "resources/TemplateStyles.h"

using namespace platform;
using namespace levelpage;
using namespace templatestyles;

// NumberField leaves out ES_NUMBER, so the style does not restrict typing to digits; whatever
// reads these fields must cope with signs, decimal points and empty text.
const DialogTemplate& LevelPageTemplate() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and later calls give the same object.
    static const DialogTemplate dialog{
        .Id = levelpage::TemplateId,
        .Caption = "Level Properties",
        .Style = Page,
        .ExStyle = PageEx,
        .Width = 167,
        .Height = 104,
        .Controls =
            {
                {ComboBoxClass, InputPicker, "", 50, 5, 110, 70, DropDownList},
                {StaticClass, -1, "Input:", 5, 7, 40, 8, Label},
                {ComboBoxClass, ParameterList, "", 50, 20, 110, 70, ParameterDropDownList},
                {StaticClass, -1, "Parameter:", 5, 22, 40, 8, Label},
                {EditClass, LowLevelField, "", 50, 36, 25, 12, NumberField},
                {StaticClass, -1, "Low Level:", 5, 38, 40, 8, Label},
                {EditClass, HighLevelField, "", 50, 52, 25, 12, NumberField},
                {StaticClass, -1, "High Level:", 5, 54, 40, 8, Label},
                {EditClass, LowParamField, "", 135, 36, 25, 12, NumberField},
                {StaticClass, -1, "Low Param:", 85, 38, 45, 8, Label},
                {EditClass, HighParamField, "", 135, 52, 25, 12, NumberField},
                {StaticClass, -1, "High Param:", 85, 54, 45, 8, Label},
                {EditClass, AttackField, "", 50, 70, 25, 12, NumberField},
                {StaticClass, -1, "Attack:", 5, 72, 40, 8, Label},
                {TrackbarClass, AttackTrackbar, "", 80, 71, 80, 10, HorizontalTrackbar},
                {EditClass, ReleaseField, "", 50, 86, 25, 12, NumberField},
                {StaticClass, -1, "Release:", 5, 88, 40, 8, Label},
                {TrackbarClass, ReleaseTrackbar, "", 80, 87, 80, 10, HorizontalTrackbar},
            },
    };
    return dialog;
}
