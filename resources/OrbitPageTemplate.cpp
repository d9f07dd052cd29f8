/*
 * Describes the Orbit modifier's page: X and Z fields beside the pad that sets them, with the
 * speed row underneath.
 */
#include "resources/OrbitPageTemplate.h"

#include "resources/TemplateStyles.h"

using namespace platform;
using namespace orbitpage;
using namespace templatestyles;

// There is no Y control here, so a lookup of YField or YTrackbar, though both names compile
// through the shared ids, finds nothing on this page.
const DialogTemplate& OrbitPageTemplate() {
    static const DialogTemplate dialog{
        .Id = orbitpage::TemplateId,
        .Caption = "Orbit Properties",
        .Style = Page,
        .ExStyle = PageEx,
        .Width = 127,
        .Height = 87,
        .Controls =
            {
                {EditClass, XField, "", 31, 5, 25, 12, NumberField},
                {StaticClass, -1, "X", 5, 7, 22, 8, Label},
                {EditClass, ZField, "", 31, 20, 25, 12, NumberField},
                {StaticClass, -1, "Z", 5, 22, 22, 8, Label},
                {StaticClass, PositionPad, "", 65, 5, 55, 55, Pad},
                {TrackbarClass, SpeedTrackbar, "", 61, 71, 59, 10, HorizontalTrackbar},
                {EditClass, SpeedField, "", 31, 70, 25, 12, NumberField},
                {StaticClass, -1, "Speed", 5, 72, 24, 8, Label},
            },
    };
    return dialog;
}
