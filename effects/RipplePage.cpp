// The Ripple page (dialog 108).
#include "effects/RippleEffect.h"

#include "resources/RipplePageTemplate.h"
#include "scene/ObjectPage.h"

using namespace platform;

namespace {

using namespace ripplepage;

// Wavelength and Falloff 0 to 2, Rate -1 to 1 cycles a second; typed values
// may lie outside.
constexpr PageField Fields[] = {
    {.FieldId = XField, .Parameter = RippleX},
    {.FieldId = YField, .Parameter = RippleY, .TrackbarId = YTrackbar, .Mapping = YTrackbarMapping},
    {.FieldId = ZField, .Parameter = RippleZ},
    {.FieldId = WavelengthField,
     .Parameter = RippleWavelength,
     .TrackbarId = WavelengthTrackbar,
     .Mapping = ScaledMapping(2000, 0.001)},
    {.FieldId = FalloffField,
     .Parameter = RippleFalloff,
     .TrackbarId = FalloffTrackbar,
     .Mapping = ScaledMapping(2000, 0.001)},
    {.FieldId = RateField,
     .Parameter = RippleRate,
     .TrackbarId = RateTrackbar,
     .Mapping = RateTrackbarMapping},
};

// X and Z have no trackbar in Fields; the pad is given their two parameter indices instead. Y is
// the one parameter whose trackbar is also named as the vertical one.
constexpr ObjectPageLayout Layout{
    .Fields = Fields,
    .VerticalTrackbar = YTrackbar,
    .Pad = EffectPad(RippleX, RippleZ),
    .MethodList = MethodList,
};

} // namespace

// Every message goes to the shared handler, since the page has no control outside Layout. Phase is
// not handed over.
LResult RippleEffect::PageProc(WindowHandle page, Message message, WParam wParam, LParam lParam) {
    // The target names CurrentValues, not WorkingValues: Apply advances Phase by the Rate found
    // there and takes the other five parameters from WorkingValues.
    return HandleObjectPage(Layout, {*this, CurrentValues, &Method}, page, message, wParam, lParam);
}
