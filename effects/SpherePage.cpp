// The Sphere page (dialog 111).
#include "effects/SphereEffect.h"

#include "resources/SpherePageTemplate.h"
#include "scene/ObjectPage.h"

using namespace platform;

namespace {

using namespace spherepage;

// Radius 0 to 2, Angle 0 to 255 degrees; typed values may lie outside.
constexpr PageField Fields[] = {
    {.FieldId = XField, .Parameter = SphereX},
    {.FieldId = YField, .Parameter = SphereY, .TrackbarId = YTrackbar, .Mapping = YTrackbarMapping},
    {.FieldId = ZField, .Parameter = SphereZ},
    {.FieldId = RadiusField,
     .Parameter = SphereRadius,
     .TrackbarId = RadiusTrackbar,
     .Mapping = ScaledMapping(2000, 0.001)},
    {.FieldId = AngleField,
     .Parameter = SphereAngle,
     .TrackbarId = AngleTrackbar,
     .Mapping = ScaledMapping(2550, 0.1)},
};

// Ticked while Enablement is above 0; a click stores 1 or 0.
constexpr PageCheckBox CheckBoxes[] = {
    {.BoxId = EnabledCheckBox, .Parameter = SphereEnablement},
};

constexpr ObjectPageLayout Layout{
    .Fields = Fields,
    .VerticalTrackbar = YTrackbar,
    .Pad = EffectPad(SphereX, SphereZ),
    .CheckBoxes = CheckBoxes,
};

} // namespace

LResult SphereEffect::PageProc(WindowHandle page, Message message, WParam wParam, LParam lParam) {
    return HandleObjectPage(Layout, {*this, CurrentValues}, page, message, wParam, lParam);
}
