// The Controller page (dialog 122).
#include "modifiers/ControllerModifier.h"

#include "input/MidiInputPickers.h"
#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/Messages.h"
#include "resources/ControllerPageTemplate.h"
#include "scene/AppearedInput.h"
#include "scene/ObjectPage.h"

#include <string>

using namespace platform;

namespace {

using namespace controllerpage;

// Glide from 0 to 2 s in milliseconds on the trackbar; typed values may lie
// outside.
constexpr TrackbarMapping SecondsMapping = ScaledMapping(2000, 0.001);

// Shown in this order.
constexpr PageField Fields[] = {
    {.FieldId = LowParamField, .Parameter = ControllerLowParam},
    {.FieldId = HighParamField, .Parameter = ControllerHighParam},
    {.FieldId = GlideField,
     .Parameter = ControllerGlide,
     .TrackbarId = GlideTrackbar,
     .Mapping = SecondsMapping},
};

constexpr ObjectPageLayout Layout{.Fields = Fields, .ParameterList = ParameterList};

std::string SourceName(std::uint8_t source) {
    return source == PitchBendSource ? "Pitch Bend" : "CC " + std::to_string(source);
}

// The list entries are in the order of the values: "Any", "1" to "16";
// "CC 0" to "CC 127", "Pitch Bend".
void FillLists(WindowHandle page) {
    const WindowHandle channels = GetDialogItem(page, ChannelList);
    ComboResetContent(channels);
    ComboAddString(channels, "Any");
    for (int channel = 1; channel <= 16; ++channel)
        ComboAddString(channels, std::to_string(channel));
    const WindowHandle sources = GetDialogItem(page, SourceList);
    ComboResetContent(sources);
    for (int source = 0; source <= PitchBendSource; ++source)
        ComboAddString(sources, SourceName(static_cast<std::uint8_t>(source)));
}

// The chosen entry, or -1.
int Chosen(WindowHandle page, int id) {
    return ComboGetCurSel(GetDialogItem(page, id));
}

} // namespace

std::string ControllerModifier::BindingText() const {
    const std::string channel =
        Channel == AnyControllerChannel ? "Any channel" : "Channel " + std::to_string(Channel);
    return channel + ", " + SourceName(Source);
}

void ControllerModifier::ShowLearning() const {
    if (!PageWindow)
        return;
    SetDialogItemText(PageWindow, LearnButton, Learning ? "Learning..." : "Learn");
    SetDialogItemText(PageWindow, BindingLabel, Learning ? "Move a control" : BindingText());
}

void ControllerModifier::ShowBinding() const {
    if (!PageWindow)
        return;
    ComboSetCurSel(GetDialogItem(PageWindow, ChannelList), Channel);
    ComboSetCurSel(GetDialogItem(PageWindow, SourceList), Source);
    ShowLearning();
}

LResult ControllerModifier::PageProc(WindowHandle page, Message message, WParam wParam,
                                     LParam lParam) {
    const ObjectPageTarget target{*this, CurrentValues, nullptr, &TargetParameter};
    if (message == WM_INITDIALOG) {
        // Sets PageWindow and, at the first initialisation, fills the
        // Parameter list.
        HandleObjectPage(Layout, target, page, message, wParam, lParam);
        if (lParam != 0) {
            const WindowHandle picker = GetDialogItem(page, InputPicker);
            FillMidiInputPicker(picker);
            SelectMidiInput(picker, InputOfListener(this));
            FillLists(page);
        }
        ShowBinding();
        return 0;
    }
    if (message == WM_DESTROY) {
        // Learning belongs to the page the user pressed it on.
        Learning = false;
        return HandleObjectPage(Layout, target, page, message, wParam, lParam);
    }
    if (message != WM_COMMAND)
        return HandleObjectPage(Layout, target, page, message, wParam, lParam);
    const int id = LowWord(wParam);
    const std::uint32_t code = HighWord(wParam);
    if (id == LearnButton) {
        // A second press while waiting gives up.
        if (code == BN_CLICKED)
            SetLearning(!Learning);
        return 1;
    }
    if (code != CBN_SELENDOK)
        return HandleObjectPage(Layout, target, page, message, wParam, lParam);
    switch (id) {
    case InputPicker:
        // Choosing an input attaches the listener; it does not enable it.
        AttachListener(this, PickedMidiInput(GetDialogItem(page, InputPicker)));
        // The user's choice, none included, replaces the file's absent one.
        AbsentInputName.clear();
        return 1;
    case ChannelList:
        if (Chosen(page, id) >= 0)
            Channel = static_cast<std::uint8_t>(Chosen(page, id));
        ShowLearning();
        return 1;
    case SourceList:
        if (Chosen(page, id) >= 0)
            Source = static_cast<std::uint8_t>(Chosen(page, id));
        ShowLearning();
        return 1;
    default:
        return HandleObjectPage(Layout, target, page, message, wParam, lParam);
    }
}

void ControllerModifier::InputAppeared(WaveInputDevice*, MidiInputDevice* midi) {
    TakeAppearedMidiInput(midi, this, AbsentInputName, PageWindow, InputPicker);
}
