#include "ui/PresetSettingsPage.h"

#include "input/MidiInputPickers.h"
#include "pagekit/NumberText.h"
#include "pagekit/PageFields.h"
#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/Messages.h"
#include "resources/PresetSettingsPageTemplate.h"
#include "scene/FrameClock.h"
#include "scene/PresetInput.h"

#include <algorithm>

using namespace platform;
using namespace presetsettingspage;

namespace {

// Tenths of a second over the whole range of the glide.
constexpr TrackbarMapping GlideMapping = ScaledMapping(100, 0.1);

// In the order of GlideCurveKind.
constexpr const char* CurveNames[] = {"Linear", "Smooth"};

void ShowGlide(WindowHandle page) {
    ShowNumber(page, GlideField, GlideSeconds);
}

LResult OnInitDialog(WindowHandle page) {
    const WindowHandle picker = GetDialogItem(page, PresetInputPicker);
    FillMidiInputPicker(picker);
    SelectMidiInput(picker, PresetInput());
    TrackbarSetRange(GetDialogItem(page, GlideTrackbar), GlideMapping.Minimum,
                     GlideMapping.Maximum);
    ShowGlide(page);
    const WindowHandle curves = GetDialogItem(page, CurvePicker);
    for (const char* name : CurveNames)
        ComboAddString(curves, name);
    ComboSetCurSel(curves, static_cast<int>(GlideCurve));
    return 0;
}

// A number outside 0 to 10 s glides for the nearest end of the range; the
// field keeps what was typed, as every page's field does.
void OnGlideTyped(WindowHandle page) {
    GlideSeconds = std::clamp(ReadNumberField(page, GlideField), MinGlideSeconds, MaxGlideSeconds);
    SetTrackbarFromValue(page, GlideTrackbar, GlideMapping, GlideSeconds);
}

LResult OnCommand(WindowHandle page, WParam wParam) {
    const int id = LowWord(wParam);
    const std::uint32_t code = HighWord(wParam);
    if (code == CBN_SELENDOK && id == PresetInputPicker) {
        // Choosing an input does not enable it; the Midi Sources page does.
        SetPresetInput(PickedMidiInput(GetDialogItem(page, PresetInputPicker)));
        // The user's choice, none included, replaces a file's absent one.
        AbsentPresetInputName.clear();
        return 1;
    }
    if (code == CBN_SELENDOK && id == CurvePicker) {
        const int chosen = ComboGetCurSel(GetDialogItem(page, CurvePicker));
        if (chosen >= 0)
            GlideCurve = static_cast<GlideCurveKind>(chosen);
        return 1;
    }
    if (code == EN_CHANGE && id == GlideField) {
        OnGlideTyped(page);
        return 1;
    }
    return 0;
}

LResult OnHorizontalScroll(WindowHandle page, LParam lParam) {
    const WindowHandle trackbar = HandleFromParam(static_cast<std::uintptr_t>(lParam));
    if (trackbar != GetDialogItem(page, GlideTrackbar))
        return 0;
    GlideSeconds = GlideMapping.ValueAt(TrackbarGetPos(trackbar));
    ShowGlide(page);
    return 1;
}

} // namespace

WindowHandle CreatePresetSettingsPage(WindowHandle owner) {
    return CreateDialogFromTemplate(PresetSettingsPageTemplate(), owner, PresetSettingsPageProc, 0);
}

LResult PresetSettingsPageProc(WindowHandle page, Message message, WParam wParam, LParam lParam) {
    switch (message) {
    case WM_INITDIALOG:
        return OnInitDialog(page);
    case WM_COMMAND:
        return OnCommand(page, wParam);
    case WM_HSCROLL:
        return OnHorizontalScroll(page, lParam);
    default:
        return 0;
    }
}
