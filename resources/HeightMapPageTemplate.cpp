/*
 * Lays out the Height Map page as data: method and texture lists on top, then three number fields
 * beside a position pad and its trackbar.
 */
#include "resources/HeightMapPageTemplate.h"

#include "resources/TemplateStyles.h"

using namespace platform;
using namespace heightmappage;
using namespace templatestyles;

// Built once and returned by reference. The pad and trackbar both run from y 45 to 100, within the
// page's 106. The texture list spans 20 to 120 on paper, past the page's edge, because a
// drop-down's height includes its opened list.
const DialogTemplate& HeightMapPageTemplate() {
    static const DialogTemplate dialog{
        .Id = heightmappage::TemplateId,
        .Caption = "Bulge Properties",
        .Style = Page,
        .ExStyle = PageEx,
        .Width = 147,
        .Height = 106,
        .Controls =
            {
                {ComboBoxClass, MethodList, "", 35, 5, 105, 100, DropDownList},
                {StaticClass, -1, "Method", 5, 7, 30, 8, Label},
                // Library order, "< none >" first: not sorted.
                {ComboBoxClass, TexturePicker, "", 35, 20, 105, 100, DropDownList},
                {StaticClass, -1, "Texture", 5, 22, 30, 8, Label},
                {EditClass, XField, "", 35, 45, 25, 12, NumberField},
                {EditClass, YField, "", 35, 60, 25, 12, NumberField},
                {EditClass, ZField, "", 35, 74, 25, 12, NumberField},
                {StaticClass, -1, "X", 5, 48, 25, 8, Label},
                {StaticClass, -1, "Y", 5, 62, 25, 8, Label},
                {StaticClass, -1, "Z", 5, 77, 25, 8, Label},
                {StaticClass, PositionPad, "", 70, 45, 55, 55, Pad},
                {TrackbarClass, YTrackbar, "", 130, 45, 10, 55, VerticalTrackbar},
            },
    };
    return dialog;
}
