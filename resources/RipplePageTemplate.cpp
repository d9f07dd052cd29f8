/*
 * Describes the Ripple page in two halves split by a divider at x 135: the method and the position
 * on the left, wavelength, falloff and rate on the right.
 */
#include "resources/RipplePageTemplate.h"

#include "resources/TemplateStyles.h"

using namespace platform;
using namespace ripplepage;
using namespace templatestyles;

// The right half repeats a block every 30 units: label and field on one line, the trackbar 15
// below the field. For falloff that gives the field at y 35 and the trackbar at y 50. The pad and
// the vertical trackbar share y 40 and a height of 55, so their ends line up and have to be moved
// together.
const DialogTemplate& RipplePageTemplate() {
    static const DialogTemplate dialog{
        .Id = ripplepage::TemplateId,
        .Caption = "Ripple Properties",
        .Style = Page,
        .ExStyle = PageEx,
        .Width = 272,
        .Height = 101,
        .Controls =
            {
                {TrackbarClass, YTrackbar, "", 115, 40, 10, 55, VerticalTrackbar},
                {EditClass, XField, "", 20, 40, 25, 12, NumberField},
                {EditClass, YField, "", 20, 55, 25, 12, NumberField},
                {EditClass, ZField, "", 20, 70, 25, 12, NumberField},
                {StaticClass, -1, "X", 5, 42, 13, 8, Label},
                {StaticClass, PositionPad, "", 55, 40, 55, 55, Pad},
                {StaticClass, -1, "Y", 5, 57, 13, 8, Label},
                {StaticClass, -1, "Z", 5, 73, 13, 8, Label},
                {TrackbarClass, WavelengthTrackbar, "", 145, 20, 120, 10, HorizontalTrackbar},
                {StaticClass, -1, "Wavelength", 160, 7, 45, 8, Label},
                {EditClass, WavelengthField, "", 210, 5, 25, 12, NumberField},
                {TrackbarClass, FalloffTrackbar, "", 145, 50, 120, 10, HorizontalTrackbar},
                {StaticClass, -1, "Rate of Falloff", 160, 37, 45, 8, Label},
                {EditClass, FalloffField, "", 210, 35, 25, 12, NumberField},
                {StaticClass, -1, "", 135, 5, 1, 90, Divider},
                {TrackbarClass, RateTrackbar, "", 145, 80, 120, 10, HorizontalTrackbar},
                {StaticClass, -1, "Rate", 160, 67, 45, 8, Label},
                {EditClass, RateField, "", 210, 65, 25, 12, NumberField},
                {ComboBoxClass, MethodList, "", 35, 5, 90, 100, DropDownList},
                {StaticClass, -1, "Method", 5, 7, 30, 8, Label},
            },
    };
    return dialog;
}
