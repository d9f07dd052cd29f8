// The Beat page (dialog 121).
#include "modifiers/BeatModifier.h"

#include "input/MidiInputPickers.h"
#include "input/WaveInputPickers.h"
#include "platform/Clock.h"
#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/Messages.h"
#include "resources/BeatPageTemplate.h"
#include "scene/AppearedInput.h"
#include "scene/ObjectPage.h"

using namespace platform;

namespace {

using namespace beatpage;

// Decay from 0 to 2 s in milliseconds on the trackbar; typed values may lie
// outside.
constexpr TrackbarMapping SecondsMapping = ScaledMapping(2000, 0.001);

// Shown in this order.
constexpr PageField Fields[] = {
    {.FieldId = LowParamField, .Parameter = BeatLowParam},
    {.FieldId = HighParamField, .Parameter = BeatHighParam},
    {.FieldId = DecayField,
     .Parameter = BeatDecay,
     .TrackbarId = DecayTrackbar,
     .Mapping = SecondsMapping},
};

constexpr ObjectPageLayout Layout{.Fields = Fields, .ParameterList = ParameterList};

// Each list's entries in the order of the values they stand for.
constexpr const char* SourceNames[] = {"Wave", "Midi", "Tap"};
// Must keep the order and length of BeatModifier::Divisions, since the list index is stored as
// DivisionIndex: entry 3, "2", makes a cycle of two beats.
constexpr const char* DivisionNames[] = {"1/4", "1/2", "1", "2", "4"};
constexpr const char* ShapeNames[] = {"Pulse", "Ramp", "Swing"};

// Count is deduced from the array, so a list always gets exactly the names of its table.
template <std::size_t Count>
void FillList(WindowHandle page, int id, const char* const (&names)[Count], int selected) {
    const WindowHandle list = GetDialogItem(page, id);
    ComboResetContent(list);
    for (const char* name : names)
        ComboAddString(list, name);
    ComboSetCurSel(list, selected);
}

// The chosen entry, or -1.
int Chosen(WindowHandle page, int id) {
    return ComboGetCurSel(GetDialogItem(page, id));
}

} // namespace

// The shared object page handles the parameter fields; this method handles the Beat's own lists,
// pickers and Tap button, and hands on every command it doesn't know.
LResult BeatModifier::PageProc(WindowHandle page, Message message, WParam wParam, LParam lParam) {
    const ObjectPageTarget target{*this, CurrentValues, nullptr, &TargetParameter};
    if (message == WM_INITDIALOG) {
        HandleObjectPage(Layout, target, page, message, wParam, lParam);
        // Without a creation parameter the lists and pickers are left unfilled.
        if (lParam != 0) {
            FillList(page, SourceList, SourceNames, static_cast<int>(Source));
            FillList(page, DivisionList, DivisionNames, DivisionIndex);
            FillList(page, ShapeList, ShapeNames, static_cast<int>(Shape));
            const WindowHandle wave = GetDialogItem(page, InputPicker);
            FillWaveInputPicker(wave);
            SelectWaveInput(wave, Input);
            const WindowHandle midi = GetDialogItem(page, MidiInputPicker);
            FillMidiInputPicker(midi);
            SelectMidiInput(midi, InputOfListener(this));
            // Tempo is 0 or between 30 and 300, so -1 never equals it and ShowTempo must write the
            // text. Had an earlier page shown 120, a new page at 120 would otherwise keep its
            // template text.
            ShownTempo = -1;
            ShowTempo();
        }
        return 0;
    }
    if (message != WM_COMMAND)
        return HandleObjectPage(Layout, target, page, message, wParam, lParam);
    const int id = LowWord(wParam);
    const std::uint32_t code = HighWord(wParam);
    // Tap does nothing unless Source is Tap. Clicks at 1000, 1500 and 2000 ms span two beats in
    // 1000 ms, which gives 120 beats a minute.
    if (id == TapButton) {
        if (code == BN_CLICKED)
            Tap(ClockMilliseconds());
        return 1;
    }
    // Only a confirmed list choice is handled below; other notifications, such as those of the
    // edit fields, belong to the shared page.
    if (code != CBN_SELENDOK)
        return HandleObjectPage(Layout, target, page, message, wParam, lParam);
    switch (id) {
    // Only Source changes: Tempo and Phase carry over, so a tapped tempo holds until another is
    // found.
    case SourceList:
        if (Chosen(page, id) >= 0)
            Source = static_cast<BeatSource>(Chosen(page, id));
        return 1;
    case DivisionList:
        // With no entry chosen, the cast would turn -1 into 255, so the old division is kept.
        if (Chosen(page, id) >= 0)
            DivisionIndex = static_cast<std::uint8_t>(Chosen(page, id));
        return 1;
    case ShapeList:
        if (Chosen(page, id) >= 0)
            Shape = static_cast<BeatShape>(Chosen(page, id));
        return 1;
    case InputPicker:
        Input = PickedWaveInput(GetDialogItem(page, InputPicker));
        // Any pick, even of no input, drops the remembered name, which WriteFields would otherwise
        // still pass along beside the new choice.
        AbsentInputName.clear();
        return 1;
    case MidiInputPicker:
        // Choosing an input attaches the listener; it does not enable it.
        AttachListener(this, PickedMidiInput(GetDialogItem(page, MidiInputPicker)));
        AbsentMidiInputName.clear();
        return 1;
    // The layout's ParameterList can also confirm a choice, and that one is the shared page's to
    // handle.
    default:
        return HandleObjectPage(Layout, target, page, message, wParam, lParam);
    }
}

// The wave input is taken into the Input pointer, whereas the MIDI input is taken by the listener,
// so the second call gets this object instead of a field. Each call works with its own absent name
// and picker.
void BeatModifier::InputAppeared(WaveInputDevice* wave, MidiInputDevice* midi) {
    TakeAppearedWaveInput(wave, Input, AbsentInputName, PageWindow, InputPicker);
    TakeAppearedMidiInput(midi, this, AbsentMidiInputName, PageWindow, MidiInputPicker);
}
