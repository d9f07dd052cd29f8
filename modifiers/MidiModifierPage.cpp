// The Midi modifier's page (dialog 103).
#include "modifiers/MidiModifier.h"

#include "input/MidiInputPickers.h"
#include "modifiers/SettingFields.h"
#include "platform/Dialog.h"
#include "platform/Messages.h"
#include "resources/MidiModifierPageTemplate.h"
#include "scene/AppearedInput.h"
#include "scene/ObjectPage.h"

using namespace platform;

namespace {

using namespace midimodifierpage;

// The Parameter list is the shared page's; the ranges are plain settings.
constexpr ObjectPageLayout Layout{.ParameterList = ParameterList};

} // namespace

LResult MidiModifier::PageProc(WindowHandle page, Message message, WParam wParam, LParam lParam) {
    const ObjectPageTarget target{*this, CurrentValues, nullptr, &TargetParameter};
    const NoteSetting notes[] = {
        {LowNoteField, &LowNote},
        {HighNoteField, &HighNote},
    };
    const NumberSetting values[] = {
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
            FillMidiInputPicker(picker);
            SelectMidiInput(picker, InputOfListener(this));
        }
        // In this order.
        for (const NoteSetting& note : notes)
            ShowSetting(page, note);
        for (const NumberSetting& value : values)
            ShowSetting(page, value);
        return 0;
    }
    case WM_COMMAND: {
        const int id = LowWord(wParam);
        const std::uint32_t code = HighWord(wParam);
        // Choosing an input attaches the listener to it; it does not enable
        // the input.
        if (code == CBN_SELENDOK && id == InputPicker) {
            AttachListener(this, PickedMidiInput(GetDialogItem(page, InputPicker)));
            // The user's choice, none included, replaces the file's absent one.
            AbsentInputName.clear();
            return 1;
        }
        if (code == CBN_SELENDOK && id == ParameterList)
            return HandleObjectPage(Layout, target, page, message, wParam, lParam);
        if (code == EN_CHANGE &&
            (SettingChanged(page, notes, id) || SettingChanged(page, values, id)))
            return 1;
        return 0;
    }
    case WM_DESTROY:
        return HandleObjectPage(Layout, target, page, message, wParam, lParam);
    default:
        return 0;
    }
}

void MidiModifier::InputAppeared(WaveInputDevice*, MidiInputDevice* midi) {
    TakeAppearedMidiInput(midi, this, AbsentInputName, PageWindow, InputPicker);
}
