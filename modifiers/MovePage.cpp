// The Move page (dialog 117).
#include "modifiers/MoveModifier.h"

#include "pagekit/PageFields.h"
#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "resources/MovePageTemplate.h"
#include "scene/ObjectPage.h"

using namespace platform;

namespace {

using namespace movepage;

// Shown in this order. Rate -1 to 1 cycles a second on the trackbar; typed
// values may lie outside.
constexpr PageField Fields[] = {
    {.FieldId = MinimumField, .Parameter = MoveMinimum},
    {.FieldId = MaximumField, .Parameter = MoveMaximum},
    {.FieldId = RateField,
     .Parameter = MoveRate,
     .TrackbarId = RateTrackbar,
     .Mapping = RateTrackbarMapping},
};

constexpr ObjectPageLayout Layout{
    .Fields = Fields,
    .ParameterList = ParameterList,
};

// The fields are painted at once, so a page refreshed every frame of a
// transition shows its values moving even while frames keep the loop busy.
void RepaintFields(WindowHandle page) {
    for (const PageField& field : Fields)
        UpdateWindow(GetDialogItem(page, field.FieldId));
}

} // namespace

LResult MoveModifier::PageProc(WindowHandle page, Message message, WParam wParam, LParam lParam) {
    const ObjectPageTarget target{*this, CurrentValues, nullptr, &TargetParameter};
    switch (message) {
    case WM_INITDIALOG:
        HandleObjectPage(Layout, target, page, message, wParam, lParam);
        RepaintFields(page);
        // Oscillate is a plain field, not a parameter.
        ButtonSetCheck(GetDialogItem(page, OscillateCheckBox), Oscillate != 0);
        return 0;
    case WM_COMMAND:
        if (LowWord(wParam) == OscillateCheckBox && HighWord(wParam) == BN_CLICKED) {
            Oscillate = ButtonIsChecked(GetDialogItem(page, OscillateCheckBox)) ? 1 : 0;
            return 1;
        }
        return HandleObjectPage(Layout, target, page, message, wParam, lParam);
    case WM_HSCROLL:
        HandleObjectPage(Layout, target, page, message, wParam, lParam);
        UpdateWindow(GetDialogItem(page, RateField));
        return 0;
    default:
        return HandleObjectPage(Layout, target, page, message, wParam, lParam);
    }
}
