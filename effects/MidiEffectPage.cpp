// The Midi effect's page (dialog 110).
#include "effects/MidiEffect.h"

#include "input/MidiInputPickers.h"
#include "pagekit/ChoiceLists.h"
#include "platform/Dialog.h"
#include "platform/Messages.h"
#include "resources/MidiEffectPageTemplate.h"
#include "scene/AppearedInput.h"
#include "scene/ObjectPage.h"

using namespace platform;

namespace {

using namespace midieffectpage;

// Falloff 0 to 4, Height -1 to 1, Length and Rate 0 to 2; typed values may
// lie outside.
constexpr PageField Fields[] = {
    {.FieldId = FalloffField,
     .Parameter = MidiFalloff,
     .TrackbarId = FalloffTrackbar,
     .Mapping = ScaledMapping(4000, 0.001)},
    {.FieldId = HeightField,
     .Parameter = MidiHeight,
     .TrackbarId = HeightTrackbar,
     .Mapping = ScaledMapping(2000, 0.001, -1)},
    {.FieldId = LengthField,
     .Parameter = MidiLength,
     .TrackbarId = LengthTrackbar,
     .Mapping = ScaledMapping(2000, 0.001)},
    {.FieldId = RateField,
     .Parameter = MidiRate,
     .TrackbarId = RateTrackbar,
     .Mapping = ScaledMapping(2000, 0.001)},
};

constexpr ObjectPageLayout Layout{.Fields = Fields};

} // namespace

LResult MidiEffect::PageProc(WindowHandle page, Message message, WParam wParam, LParam lParam) {
    const ObjectPageTarget target{*this, CurrentValues};
    switch (message) {
    case WM_INITDIALOG:
        // The lists only at the first initialisation; a refresh leaves them.
        if (lParam != 0) {
            FillIndexList(page, TypeList, MidiEffectTypeNames, MidiEffectType);
            const WindowHandle picker = GetDialogItem(page, InputPicker);
            FillMidiInputPicker(picker);
            SelectMidiInput(picker, InputOfListener(this));
        }
        return HandleObjectPage(Layout, target, page, message, wParam, lParam);
    case WM_COMMAND: {
        const int id = LowWord(wParam);
        if (HighWord(wParam) == CBN_SELENDOK && id == TypeList) {
            if (auto type = ChosenIndex(page, TypeList))
                MidiEffectType = static_cast<std::uint8_t>(*type);
            return 1;
        }
        // Choosing an input attaches the listener to it; it does not enable
        // the input. "< none >" detaches it; the events stay.
        if (HighWord(wParam) == CBN_SELENDOK && id == InputPicker) {
            AttachListener(this, PickedMidiInput(GetDialogItem(page, InputPicker)));
            // The user's choice, none included, replaces the file's absent one.
            AbsentInputName.clear();
            return 1;
        }
        return HandleObjectPage(Layout, target, page, message, wParam, lParam);
    }
    default:
        return HandleObjectPage(Layout, target, page, message, wParam, lParam);
    }
}

void MidiEffect::InputAppeared(WaveInputDevice*, MidiInputDevice* midi) {
    TakeAppearedMidiInput(midi, this, AbsentInputName, PageWindow, InputPicker);
}
