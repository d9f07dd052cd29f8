#include "resources/SurfacePageTemplate.h"

#include "resources/TemplateStyles.h"

using namespace platform;
using namespace templatestyles;

const DialogTemplate& SurfacePageTemplate() {
    static const DialogTemplate dialog{
        .Id = SurfacePageTemplateNumber,
        .Caption = "Surface Properties",
        .Style = Page,
        .ExStyle = PageEx,
        .Width = 302,
        .Height = 122,
        .Controls =
            {
                {TrackbarClass, 1027, "", 115, 5, 10, 55, VerticalTrackbar},
                {EditClass, 1001, "", 20, 5, 25, 12, NumberField},
                {EditClass, 1002, "", 20, 20, 25, 12, NumberField},
                {EditClass, 1003, "", 20, 35, 25, 12, NumberField},
                {StaticClass, 1026, "", 55, 5, 55, 55, Pad},
                {TrackbarClass, 1028, "", 50, 71, 80, 10, HorizontalTrackbar},
                {TrackbarClass, 1010, "", 50, 86, 80, 10, HorizontalTrackbar},
                {TrackbarClass, 1012, "", 50, 101, 80, 10, HorizontalTrackbar},
                {EditClass, 1029, "", 20, 70, 25, 12, NumberField},
                {EditClass, 1011, "", 20, 85, 25, 12, NumberField},
                {EditClass, 1013, "", 20, 100, 25, 12, NumberField},
                {ComboBoxClass, 1038, "", 195, 5, 100, 55, DropDownList},
                {StaticClass, -1, "", 135, 5, 1, 105, Divider},
                {ComboBoxClass, 1039, "", 195, 20, 100, 55, DropDownList},
                {TrackbarClass, 1030, "", 225, 41, 70, 10, HorizontalTrackbar},
                {EditClass, 1031, "", 195, 40, 25, 12, NumberField},
                {TrackbarClass, 1032, "", 225, 56, 70, 10, HorizontalTrackbar},
                {EditClass, 1033, "", 195, 55, 25, 12, WholeNumberField},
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
