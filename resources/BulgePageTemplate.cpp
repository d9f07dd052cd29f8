/*
 * Lays out the Bulge page as data: a method list, three number fields beside a position pad and
 * its trackbar, and a radius row.
 */
#include "resources/BulgePageTemplate.h"

#include "resources/TemplateStyles.h"

using namespace platform;
using namespace bulgepage;
using namespace templatestyles;

// Built once and returned by reference. The pad and the upright trackbar both run from y 25 to 80,
// so change them together. The method list's height of 100 includes its dropped-down part, which
// is why it overlaps the controls below.
const DialogTemplate& BulgePageTemplate() {
    static const DialogTemplate dialog{
        .Id = bulgepage::TemplateId,
        .Caption = "Bulge Properties",
        .Style = Page,
        .ExStyle = PageEx,
        .Width = 147,
        .Height = 106,
        .Controls =
            {
                {TrackbarClass, YTrackbar, "", 130, 25, 10, 55, VerticalTrackbar},
                {EditClass, XField, "", 35, 25, 25, 12, NumberField},
                {EditClass, YField, "", 35, 40, 25, 12, NumberField},
                {EditClass, ZField, "", 35, 55, 25, 12, NumberField},
                {StaticClass, -1, "X", 5, 28, 25, 8, Label},
                {StaticClass, PositionPad, "", 70, 25, 55, 55, Pad},
                {StaticClass, -1, "Y", 5, 42, 25, 8, Label},
                {StaticClass, -1, "Z", 5, 57, 25, 8, Label},
                {TrackbarClass, RadiusTrackbar, "", 65, 91, 75, 10, HorizontalTrackbar},
                {StaticClass, -1, "Radius", 5, 92, 25, 8, Label},
                {EditClass, RadiusField, "", 35, 90, 25, 12, NumberField},
                {ComboBoxClass, MethodList, "", 35, 5, 105, 100, DropDownList},
                {StaticClass, -1, "Method", 5, 7, 30, 8, Label},
            },
    };
    return dialog;
}
