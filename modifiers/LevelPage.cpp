// The Level page (dialog 120).
#include "modifiers/LevelModifier.h"

#include "input/WaveInputPickers.h"
#include "platform/Dialog.h"
#include "platform/Messages.h"
#include "resources/LevelPageTemplate.h"
#include "scene/AppearedInput.h"
#include "scene/ObjectPage.h"

using namespace platform;

namespace {

using namespace levelpage;

// Attack and Release from 0 to 2 s in milliseconds on the trackbars; typed
// values may lie outside.
constexpr TrackbarMapping SecondsMapping = ScaledMapping(2000, 0.001);

// Shown in this order.
constexpr PageField Fields[] = {
    {.FieldId = LowLevelField, .Parameter = LevelLowLevel},
    {.FieldId = HighLevelField, .Parameter = LevelHighLevel},
    {.FieldId = LowParamField, .Parameter = LevelLowParam},
    {.FieldId = HighParamField, .Parameter = LevelHighParam},
    {.FieldId = AttackField,
     .Parameter = LevelAttack,
     .TrackbarId = AttackTrackbar,
     .Mapping = SecondsMapping},
    {.FieldId = ReleaseField,
     .Parameter = LevelRelease,
     .TrackbarId = ReleaseTrackbar,
     .Mapping = SecondsMapping},
};

// The input picker is not part of this layout, because an input is neither a parameter nor a
// target index; PageProc handles it itself.
constexpr ObjectPageLayout Layout{.Fields = Fields, .ParameterList = ParameterList};

} // namespace

LResult LevelModifier::PageProc(WindowHandle page, Message message, WParam wParam, LParam lParam) {
    const ObjectPageTarget target{*this, CurrentValues, nullptr, &TargetParameter};
    if (message == WM_INITDIALOG) {
        HandleObjectPage(Layout, target, page, message, wParam, lParam);
        // A later initialisation with lParam 0 leaves the picker's list and selection as they are.
        if (lParam != 0) {
            const WindowHandle picker = GetDialogItem(page, InputPicker);
            FillWaveInputPicker(picker);
            SelectWaveInput(picker, Input);
        }
        return 0;
    }
    // Caught before the shared handler, which gets none of the picker's notifications; those other
    // than a finished choice end here with 0.
    if (message == WM_COMMAND && LowWord(wParam) == InputPicker) {
        if (HighWord(wParam) != CBN_SELENDOK)
            return 0;
        // The next Apply reads the new input. FollowedDb is kept, so the output moves on from the
        // old input's level at the Attack or Release rate instead of jumping.
        Input = PickedWaveInput(GetDialogItem(page, InputPicker));
        // The user's choice, none included, replaces the file's absent one.
        AbsentInputName.clear();
        return 1;
    }
    // Edits of the six fields, the Parameter list's choice and WM_DESTROY all go this way.
    return HandleObjectPage(Layout, target, page, message, wParam, lParam);
}

// A Level follows wave inputs only, so the MIDI device is ignored.
void LevelModifier::InputAppeared(WaveInputDevice* wave, MidiInputDevice*) {
    TakeAppearedWaveInput(wave, Input, AbsentInputName, PageWindow, InputPicker);
}
