/*
 * Describes the Surface page: position and the three angles fill the left of the divider at x 135,
 * and textures, transparency and detail the right.
 */
#include "resources/SurfacePageTemplate.h"

#include "resources/TemplateStyles.h"

using namespace platform;
using namespace surfacepage;
using namespace templatestyles;

// The vertical trackbar is Z here, where the Ripple and Twirl pages have Y. Each angle trackbar
// sits one unit lower than its field, which centres its 10 units against the field's 12. Detail is
// a whole number: ES_NUMBER lets only digits be typed, so no minus sign or point, though pasted
// text is not filtered. Transparency has no such limit and may hold a fraction. The texture lists
// are 55 high counting the drop, which is why the back list at y 20 can start inside the front
// list's rectangle.
const DialogTemplate& SurfacePageTemplate() {
    static const DialogTemplate dialog{
        .Id = surfacepage::TemplateId,
        .Caption = "Surface Properties",
        .Style = Page,
        .ExStyle = PageEx,
        .Width = 302,
        .Height = 122,
        .Controls =
            {
                {TrackbarClass, ZTrackbar, "", 115, 5, 10, 55, VerticalTrackbar},
                {EditClass, XField, "", 20, 5, 25, 12, NumberField},
                {EditClass, YField, "", 20, 20, 25, 12, NumberField},
                {EditClass, ZField, "", 20, 35, 25, 12, NumberField},
                {StaticClass, PositionPad, "", 55, 5, 55, 55, Pad},
                {TrackbarClass, AngleATrackbar, "", 50, 71, 80, 10, HorizontalTrackbar},
                {TrackbarClass, AngleBTrackbar, "", 50, 86, 80, 10, HorizontalTrackbar},
                {TrackbarClass, AngleCTrackbar, "", 50, 101, 80, 10, HorizontalTrackbar},
                {EditClass, AngleAField, "", 20, 70, 25, 12, NumberField},
                {EditClass, AngleBField, "", 20, 85, 25, 12, NumberField},
                {EditClass, AngleCField, "", 20, 100, 25, 12, NumberField},
                {ComboBoxClass, FrontTexturePicker, "", 195, 5, 100, 55, DropDownList},
                {StaticClass, -1, "", 135, 5, 1, 105, Divider},
                {ComboBoxClass, BackTexturePicker, "", 195, 20, 100, 55, DropDownList},
                {TrackbarClass, TransparencyTrackbar, "", 225, 41, 70, 10, HorizontalTrackbar},
                {EditClass, TransparencyField, "", 195, 40, 25, 12, NumberField},
                {TrackbarClass, DetailTrackbar, "", 225, 56, 70, 10, HorizontalTrackbar},
                {EditClass, DetailField, "", 195, 55, 25, 12, WholeNumberField},
                {StaticClass, -1, "X", 5, 7, 13, 8, Label},
                {StaticClass, -1, "Y", 5, 22, 13, 8, Label},
                {StaticClass, -1, "Z", 5, 37, 13, 8, Label},
                {StaticClass, -1, "A", 5, 72, 15, 8, Label},
                {StaticClass, -1, "B", 5, 87, 15, 8, Label},
                {StaticClass, -1, "C", 5, 102, 15, 8, Label},
                {StaticClass, -1, "Front Texture", 145, 7, 45, 8, Label},
                {StaticClass, -1, "Back Texture", 145, 22, 45, 8, Label},
                {StaticClass, -1, "Transparency", 145, 42, 45, 8, Label},
                {StaticClass, -1, "Detail Level", 145, 57, 45, 8, Label},
            },
    };
    return dialog;
}
