// The Sine Curve page (dialog 113).
#include "effects/SineCurveEffect.h"

#include "resources/SineCurvePageTemplate.h"
#include "scene/ObjectPage.h"

using namespace platform;

namespace {

using namespace sinecurvepage;

// Wavelength 0 to 2, Angle 0 to 360 degrees, Rate -1 to 1 cycles a second;
// typed values may lie outside.
constexpr PageField Fields[] = {
    {.FieldId = XField, .Parameter = SineCurveX},
    {.FieldId = YField,
     .Parameter = SineCurveY,
     .TrackbarId = YTrackbar,
     .Mapping = YTrackbarMapping},
    {.FieldId = ZField, .Parameter = SineCurveZ},
    {.FieldId = WavelengthField,
     .Parameter = SineCurveWavelength,
     .TrackbarId = WavelengthTrackbar,
     .Mapping = ScaledMapping(2000, 0.001)},
    {.FieldId = AngleField,
     .Parameter = SineCurveAngle,
     .TrackbarId = AngleTrackbar,
     .Mapping = AngleTrackbarMapping},
    {.FieldId = RateField,
     .Parameter = SineCurveRate,
     .TrackbarId = RateTrackbar,
     .Mapping = RateTrackbarMapping},
};

// Gathers the whole page for the shared handler. The Y trackbar is named again as the vertical
// one, the pad is given the X and Z indices, and a method list is included because this effect has
// a Method.
constexpr ObjectPageLayout Layout{
    .Fields = Fields,
    .VerticalTrackbar = YTrackbar,
    .Pad = EffectPad(SineCurveX, SineCurveZ),
    .MethodList = MethodList,
};

} // namespace

LResult SineCurveEffect::PageProc(WindowHandle page, Message message, WParam wParam,
                                  LParam lParam) {
    // Layout is constant and the same for every Sine Curve, so the object's own state goes along
    // with each message: the effect, its CurrentValues, and the address of Method for the method
    // list.
    return HandleObjectPage(Layout, {*this, CurrentValues, &Method}, page, message, wParam, lParam);
}
