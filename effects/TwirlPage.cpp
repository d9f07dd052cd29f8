// The Twirl's page, "Curl Properties" (dialog 112).
#include "effects/TwirlEffect.h"

#include "resources/TwirlPageTemplate.h"
#include "scene/ObjectPage.h"

using namespace platform;

namespace {

using namespace twirlpage;

// Rate of Falloff 0 to 5; Angle -360 to 360 degrees, the angle truncated
// toward zero before the middle position 3600 is added. Typed values may lie
// outside.
constexpr TrackbarMapping TwirlAngleMapping{
    .Maximum = 7200, .Scale = 0.1, .Offset = -360, .PositionScale = 10, .PositionShift = 3600};

constexpr PageField Fields[] = {
    {.FieldId = XField, .Parameter = TwirlX},
    {.FieldId = YField, .Parameter = TwirlY, .TrackbarId = YTrackbar, .Mapping = YTrackbarMapping},
    {.FieldId = ZField, .Parameter = TwirlZ},
    {.FieldId = FalloffField,
     .Parameter = TwirlFalloff,
     .TrackbarId = FalloffTrackbar,
     .Mapping = ScaledMapping(5000, 0.001)},
    {.FieldId = AngleField,
     .Parameter = TwirlAngle,
     .TrackbarId = AngleTrackbar,
     .Mapping = TwirlAngleMapping},
};

constexpr ObjectPageLayout Layout{
    .Fields = Fields,
    .VerticalTrackbar = YTrackbar,
    .Pad = EffectPad(TwirlX, TwirlZ),
    .FieldsActOnlyWithFocus = true,
};

} // namespace

LResult TwirlEffect::PageProc(WindowHandle page, Message message, WParam wParam, LParam lParam) {
    return HandleObjectPage(Layout, {*this, CurrentValues}, page, message, wParam, lParam);
}
