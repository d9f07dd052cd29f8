// The Height Map page (dialog 116): the shared effect page plus its texture
// picker.
#include "effects/HeightMapEffect.h"

#include "platform/Dialog.h"
#include "platform/Messages.h"
#include "resources/HeightMapPageTemplate.h"
#include "scene/ObjectPage.h"
#include "textures/TexturePickers.h"

using namespace platform;

namespace {

using namespace heightmappage;

constexpr PageField Fields[] = {
    {.FieldId = XField, .Parameter = HeightMapX},
    {.FieldId = YField,
     .Parameter = HeightMapY,
     .TrackbarId = YTrackbar,
     .Mapping = YTrackbarMapping},
    {.FieldId = ZField, .Parameter = HeightMapZ},
};

constexpr ObjectPageLayout Layout{
    .Fields = Fields,
    .VerticalTrackbar = YTrackbar,
    .Pad = EffectPad(HeightMapX, HeightMapZ),
    .MethodList = MethodList,
};

} // namespace

LResult HeightMapEffect::PageProc(WindowHandle page, Message message, WParam wParam,
                                  LParam lParam) {
    switch (message) {
    case WM_INITDIALOG:
        // The picker is filled at the first initialisation only (a refresh
        // carries zeros), so a texture loaded meanwhile shows when the page
        // opens next.
        if (lParam != 0) {
            const WindowHandle picker = GetDialogItem(page, TexturePicker);
            FillTexturePicker(picker);
            SelectTextureInPicker(picker, HeightTexture);
        }
        break;
    case WM_COMMAND:
        if (LowWord(wParam) == TexturePicker && HighWord(wParam) == CBN_SELENDOK) {
            HeightTexture = PickedTexture(GetDialogItem(page, TexturePicker));
            return 1;
        }
        break;
    case WM_HSCROLL:
        // The page has no horizontal trackbar.
        return 0;
    default:
        break;
    }
    return HandleObjectPage(Layout, {*this, CurrentValues, &Method}, page, message, wParam, lParam);
}
