/*
 * Describes the page captioned "Curl Properties": position at the top, with the falloff and angle
 * rows beneath.
 */
#include "resources/TwirlPageTemplate.h"

#include "resources/TemplateStyles.h"

using namespace platform;
using namespace twirlpage;
using namespace templatestyles;

// The pad is 70 by 65, where the Orbit, Ripple and Surface pages have 55 by 55, so a drag has to
// be scaled by the pad's own width and height, separately for each axis. The Y trackbar keeps the
// pad's top at y 5 and its height of 65, so the two line up.
const DialogTemplate& TwirlPageTemplate() {
    static const DialogTemplate dialog{
        .Id = twirlpage::TemplateId,
        .Caption = "Curl Properties",
        .Style = Page,
        .ExStyle = PageEx,
        .Width = 157,
        .Height = 116,
        .Controls =
            {
                {TrackbarClass, YTrackbar, "", 140, 5, 10, 65, VerticalTrackbar},
                {EditClass, XField, "", 35, 5, 25, 12, NumberField},
                {EditClass, YField, "", 35, 20, 25, 12, NumberField},
                {EditClass, ZField, "", 35, 35, 25, 12, NumberField},
                {StaticClass, -1, "X", 5, 5, 25, 8, Label},
                {StaticClass, PositionPad, "", 65, 5, 70, 65, Pad},
                {StaticClass, -1, "Y", 5, 20, 25, 8, Label},
                {StaticClass, -1, "Z", 5, 36, 25, 8, Label},
                {TrackbarClass, FalloffTrackbar, "", 65, 86, 85, 10, HorizontalTrackbar},
                {StaticClass, -1, "Falloff", 5, 87, 25, 8, Label},
                {EditClass, FalloffField, "", 35, 85, 25, 12, NumberField},
                {TrackbarClass, AngleTrackbar, "", 65, 101, 85, 10, HorizontalTrackbar},
                {StaticClass, -1, "Angle", 5, 102, 25, 8, Label},
                {EditClass, AngleField, "", 35, 100, 25, 12, NumberField},
            },
    };
    return dialog;
}
