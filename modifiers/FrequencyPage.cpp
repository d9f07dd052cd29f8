// The Frequency page (dialog 118, captioned "Midi Properties").
#include "modifiers/FrequencyModifier.h"

#include "input/WaveInputPickers.h"
#include "modifiers/SettingFields.h"
#include "platform/Dialog.h"
#include "platform/Messages.h"
#include "resources/FrequencyPageTemplate.h"
#include "scene/AppearedInput.h"
#include "scene/ObjectPage.h"

using namespace platform;

namespace {

using namespace frequencypage;

// The Parameter list is the shared page's; the ranges are plain settings.
constexpr ObjectPageLayout Layout{.ParameterList = ParameterList};

} // namespace

LResult FrequencyModifier::PageProc(WindowHandle page, Message message, WParam wParam,
                                    LParam lParam) {
    const ObjectPageTarget target{*this, CurrentValues, nullptr, &TargetParameter};
    // Shown in this order.
    const NumberSetting settings[] = {
        {LowFreqField, &LowFreq},
        {HighFreqField, &HighFreq},
        {LowParamField, &LowParam},
        {HighParamField, &HighParam},
    };
    switch (message) {
    case WM_INITDIALOG: {
        // Sets PageWindow and, at the first initialisation, fills the
        // Parameter list.
        HandleObjectPage(Layout, target, page, message, wParam, lParam);
        if (lParam != 0) {
            const WindowHandle picker = GetDialogItem(page, InputPicker);
            FillWaveInputPicker(picker);
            SelectWaveInput(picker, Input);
        }
        for (const NumberSetting& setting : settings)
            ShowSetting(page, setting);
        return 0;
    }
    case WM_COMMAND: {
        const int id = LowWord(wParam);
        const std::uint32_t code = HighWord(wParam);
        if (code == CBN_SELENDOK && id == InputPicker) {
            Input = PickedWaveInput(GetDialogItem(page, InputPicker));
            // The user's choice, none included, replaces the file's absent one.
            AbsentInputName.clear();
            return 1;
        }
        if (code == CBN_SELENDOK && id == ParameterList)
            return HandleObjectPage(Layout, target, page, message, wParam, lParam);
        if (code == EN_CHANGE && SettingChanged(page, settings, id))
            return 1;
        return 0;
    }
    case WM_DESTROY:
        return HandleObjectPage(Layout, target, page, message, wParam, lParam);
    default:
        return 0;
    }
}

void FrequencyModifier::InputAppeared(WaveInputDevice* wave, MidiInputDevice*) {
    TakeAppearedWaveInput(wave, Input, AbsentInputName, PageWindow, InputPicker);
}
