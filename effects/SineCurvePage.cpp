// The Sine Curve page (dialog 113).
#include "effects/SineCurveEffect.h"

#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/Messages.h"
#include "ui/PageConventions.h"

using namespace platform;

namespace {

constexpr int WavelengthTrackbarId = 1061;
constexpr int WavelengthFieldId = 1013;
constexpr int AngleTrackbarId = 1028;
constexpr int AngleFieldId = 1029;
constexpr int RateTrackbarId = 1008;
constexpr int RateFieldId = 1009;

// Wavelength 0 to 2, Angle 0 to 360 degrees, Rate -1 to 1 cycles a second;
// typed values may lie outside.
constexpr TrackbarMapping WavelengthMapping{0, 2000, 0, 0.001, 0, 1000, 0};
constexpr TrackbarMapping AngleMapping{0, 3600, 0, 0.1, 0, 10, 0};
constexpr TrackbarMapping RateMapping{0, 2000, 0, 0.001, -1, 1000, 1000};

constexpr PageField Fields[] = {
    {XFieldId, SineCurveX, 0, {}},
    {YFieldId, SineCurveY, YTrackbarId, YTrackbarMapping},
    {ZFieldId, SineCurveZ, 0, {}},
    {WavelengthFieldId, SineCurveWavelength, WavelengthTrackbarId, WavelengthMapping},
    {AngleFieldId, SineCurveAngle, AngleTrackbarId, AngleMapping},
    {RateFieldId, SineCurveRate, RateTrackbarId, RateMapping},
};

} // namespace

LResult SineCurveEffect::PageProc(WindowHandle page, Message message, WParam wParam,
                                  LParam lParam) {
    switch (message) {
    case WM_INITDIALOG:
        PageWindow = page;
        // A refresh carries zeros; only the first initialisation fills lists.
        if (lParam != 0)
            FillMethodList(page, Method);
        ShowFields(page, Fields, CurrentValues, true);
        return 1;
    case WM_COMMAND: {
        const int id = LowWord(wParam);
        const std::uint32_t code = HighWord(wParam);
        if (id == MethodListId && code == CBN_SELENDOK) {
            if (auto method = ChosenMethod(page))
                Method = *method;
        } else if (code == EN_CHANGE) {
            FieldChanged(page, Fields, id, CurrentValues);
        }
        return 1;
    }
    case WM_HSCROLL:
        TrackbarMoved(page, Fields, HandleFromParam(static_cast<std::uintptr_t>(lParam)),
                      CurrentValues);
        return 1;
    case WM_VSCROLL:
        // The Y trackbar is the page's only vertical one.
        CurrentValues[SineCurveY] =
            YTrackbarMapping.ValueAt(TrackbarGetPos(GetDialogItem(page, YTrackbarId)));
        ShowNumber(page, YFieldId, CurrentValues[SineCurveY]);
        return 1;
    case WM_LBUTTONDOWN:
        PadButtonDown(page, wParam, lParam);
        return 1;
    case WM_MOUSEMOVE:
        if (auto position = PadDragPosition(page)) {
            CurrentValues[SineCurveX] = position->Horizontal;
            CurrentValues[SineCurveZ] = position->Vertical;
            ShowNumber(page, XFieldId, CurrentValues[SineCurveX]);
            ShowNumber(page, ZFieldId, CurrentValues[SineCurveZ]);
        }
        return 1;
    case WM_LBUTTONUP:
        PadButtonUp();
        return 1;
    case WM_DESTROY:
        PageWindow = WindowHandle{};
        return 1;
    default:
        return 0;
    }
}
