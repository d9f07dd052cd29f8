// The Bulge page (dialog 101).
#include "effects/BulgeEffect.h"

#include "resources/BulgePageTemplate.h"
#include "scene/ObjectPage.h"

using namespace platform;

namespace {

using namespace bulgepage;

// Radius 0 to 2; typed values may lie outside.
constexpr PageField Fields[] = {
    {.FieldId = XField, .Parameter = BulgeX},
    {.FieldId = YField, .Parameter = BulgeY, .TrackbarId = YTrackbar, .Mapping = YTrackbarMapping},
    {.FieldId = ZField, .Parameter = BulgeZ},
    {.FieldId = RadiusField,
     .Parameter = BulgeRadius,
     .TrackbarId = RadiusTrackbar,
     .Mapping = ScaledMapping(2000, 0.001)},
};

// The pad takes X and Z, the position in the surface's plane, and the vertical trackbar takes the
// height Y. Radius has its own trackbar in Fields.
constexpr ObjectPageLayout Layout{
    .Fields = Fields,
    .VerticalTrackbar = YTrackbar,
    .Pad = EffectPad(BulgeX, BulgeZ),
    .MethodList = MethodList,
};

} // namespace

// The page works on CurrentValues, not on the WorkingValues that Apply reads. Method is passed by
// its address because it lies outside the parameter array.
LResult BulgeEffect::PageProc(WindowHandle page, Message message, WParam wParam, LParam lParam) {
    return HandleObjectPage(Layout, {*this, CurrentValues, &Method}, page, message, wParam, lParam);
}
