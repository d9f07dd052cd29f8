#include "modifiers/ControllerModifier.h"

#include "modifiers/ModifierTarget.h"
#include "platform/Dialog.h"
#include "platform/Messages.h"
#include "resources/ControllerPageTemplate.h"
#include "scene/FrameClock.h"
#include "scene/Presets.h"

#include <cmath>

namespace {

constexpr std::uint32_t ControlChangeCommand = 0xB;
constexpr std::uint32_t PitchBendCommand = 0xE;

} // namespace

ControllerModifier::ControllerModifier() {
    PageTemplateId = controllerpage::TemplateId;
    CreateValueArrays(ControllerParameterCount);
    CurrentValues[ControllerLowParam] = 0.0;
    CurrentValues[ControllerHighParam] = 1.0;
    CurrentValues[ControllerGlide] = 0.05;
    BeginTransition(CurrentPresetId);
}

ControllerModifier::~ControllerModifier() {
    AttachListener(this, nullptr);
}

const char* ControllerModifier::ParameterName(std::uint8_t index) const {
    switch (index) {
    case ControllerLowParam:
        return "Low Param";
    case ControllerHighParam:
        return "High Param";
    case ControllerGlide:
        return "Glide";
    case 255:
        return "Controller";
    default:
        return nullptr;
    }
}

double ControllerModifier::ControlShare(std::uint32_t value) {
    return static_cast<double>(value & 0x7F) / 127.0;
}

double ControllerModifier::PitchBendShare(int bend) {
    // The wheel has 8192 steps below its centre and 8191 above: each side is
    // scaled on its own, so that the centre is the middle of the range.
    if (bend < 0)
        return 0.5 + 0.5 * (static_cast<double>(bend) / 8192.0);
    return 0.5 + 0.5 * (static_cast<double>(bend) / 8191.0);
}

double ControllerModifier::ValueAt(double share) const {
    // std::lerp gives the ends exactly and never passes them.
    return std::lerp(CurrentValues[ControllerLowParam], CurrentValues[ControllerHighParam], share);
}

double ControllerModifier::OutputShare() const {
    const double glide = CurrentValues[ControllerGlide];
    if (!(glide > 0) || !(GlideSeconds < glide))
        return TargetShare;
    return std::lerp(StartShare, TargetShare, GlideSeconds / glide);
}

double ControllerModifier::Output() const {
    return ValueAt(Received ? OutputShare() : 0.0);
}

void ControllerModifier::OnMidiMessage(platform::MidiInputHandle, platform::Message kind,
                                       MidiInputDevice*, std::uint32_t first, std::uint32_t) {
    if (kind != platform::MIM_DATA)
        return;
    const std::uint32_t command = (first & 0xFF) >> 4;
    const auto channel = static_cast<std::uint8_t>((first & 0x0F) + 1);
    const std::uint32_t data1 = (first >> 8) & 0x7F;
    const std::uint32_t data2 = (first >> 16) & 0x7F;
    if (command != ControlChangeCommand && command != PitchBendCommand)
        return;
    const auto source =
        command == PitchBendCommand ? PitchBendSource : static_cast<std::uint8_t>(data1);
    if (Learning) {
        Channel = channel;
        Source = source;
        Learning = false;
        ShowLearning();
        ShowBinding();
    } else if ((Channel != AnyControllerChannel && Channel != channel) || Source != source) {
        return;
    }
    const double share = command == PitchBendCommand
                             ? PitchBendShare(static_cast<int>(data2 << 7 | data1) - 8192)
                             : ControlShare(data2);
    // The glide goes on from where the output is now; the first message
    // starts it from Low Param.
    StartShare = Received ? OutputShare() : 0.0;
    TargetShare = share;
    GlideSeconds = 0;
    Received = true;
}

void ControllerModifier::SetLearning(bool learning) {
    Learning = learning;
    ShowLearning();
}

int ControllerModifier::Apply(ParameterSet& effectParameters) {
    StepRunningTransition(*this, *this);
    DeliverMidiMessages();
    // The glide runs whether or not a parameter is chosen. Its clock stops at
    // a billion seconds, past any Glide time a user types and well before a
    // frame's seconds would be lost in the sum.
    if (GlideSeconds < 1e9)
        GlideSeconds += FrameSeconds;
    AddToTargetParameter(effectParameters, TargetParameter, Output());
    return 1;
}
