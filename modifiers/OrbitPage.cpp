// The Orbit page (dialog 109): the position pad without a Y trackbar.
#include "modifiers/OrbitModifier.h"

#include "pagekit/PageFields.h"
#include "platform/Dialog.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "resources/OrbitPageTemplate.h"
#include "scene/ObjectPage.h"

using namespace platform;

namespace {

using namespace orbitpage;

// Shown in this order. Speed -1 to 1 turns a second on the trackbar; typed
// values may lie outside.
constexpr PageField Fields[] = {
    {.FieldId = XField, .Parameter = OrbitX},
    {.FieldId = ZField, .Parameter = OrbitZ},
    {.FieldId = SpeedField,
     .Parameter = OrbitSpeed,
     .TrackbarId = SpeedTrackbar,
     .Mapping = RateTrackbarMapping},
};

constexpr ObjectPageLayout Layout{
    .Fields = Fields,
    .Pad = EffectPad(OrbitX, OrbitZ),
};

// The fields are painted at once, so a page refreshed every frame of a
// transition shows its values moving even while frames keep the loop busy.
void RepaintFields(WindowHandle page) {
    for (const PageField& field : Fields)
        UpdateWindow(GetDialogItem(page, field.FieldId));
}

} // namespace

LResult OrbitModifier::PageProc(WindowHandle page, Message message, WParam wParam, LParam lParam) {
    const ObjectPageTarget target{*this, CurrentValues};
    switch (message) {
    case WM_INITDIALOG:
        // No lists: the first initialisation and a refresh do the same.
        HandleObjectPage(Layout, target, page, message, wParam, lParam);
        RepaintFields(page);
        return 0;
    case WM_HSCROLL:
        HandleObjectPage(Layout, target, page, message, wParam, lParam);
        UpdateWindow(GetDialogItem(page, SpeedField));
        return 0;
    default:
        return HandleObjectPage(Layout, target, page, message, wParam, lParam);
    }
}
