/*
 * Describes the Move modifier's page: the oscillate box and the two limits share the top, the rate
 * row comes next and the parameter list closes the page.
 */
#include "resources/MovePageTemplate.h"

#include "resources/TemplateStyles.h"

using namespace platform;
using namespace movepage;
using namespace templatestyles;

// The divider is 1 wide and 35 high, so the style shared with the horizontal dividers gives an
// upright line here. The parameter list starts at y 70 and is 70 high on a page of 95; the height
// includes the dropped part, which may hang below the page.
const DialogTemplate& MovePageTemplate() {
    static const DialogTemplate dialog{
        .Id = movepage::TemplateId,
        .Caption = "Move Properties",
        .Style = Page,
        .ExStyle = PageEx,
        .Width = 167,
        .Height = 95,
        .Controls =
            {
                {ComboBoxClass, ParameterList, "", 50, 70, 110, 70, ParameterDropDownList},
                {StaticClass, -1, "Parameter:", 5, 72, 40, 8, Label},
                {EditClass, MinimumField, "", 134, 10, 25, 12, NumberField},
                {StaticClass, -1, "Minimum", 97, 12, 34, 8, Label},
                {EditClass, MaximumField, "", 134, 25, 25, 12, NumberField},
                {StaticClass, -1, "Maximum", 97, 27, 34, 8, Label},
                {ButtonClass, OscillateCheckBox, "Oscillate", 25, 25, 50, 10, LeftTextCheckBox},
                {StaticClass, -1, "", 90, 5, 1, 35, Divider},
                {TrackbarClass, RateTrackbar, "", 65, 46, 95, 10, HorizontalTrackbar},
                {EditClass, RateField, "", 35, 45, 25, 12, NumberField},
                {StaticClass, -1, "Rate", 5, 47, 25, 8, Label},
            },
    };
    return dialog;
}
