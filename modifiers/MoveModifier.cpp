#include "modifiers/MoveModifier.h"

#include "modifiers/ModifierTarget.h"
#include "resources/MovePageTemplate.h"
#include "scene/Angles.h"
#include "scene/Effect.h"
#include "scene/FrameClock.h"
#include "scene/Presets.h"

#include <cmath>

MoveModifier::MoveModifier() {
    PageTemplateId = movepage::TemplateId;
    CreateValueArrays(MoveParameterCount);
    CurrentValues[MoveMaximum] = 1.0;
    CurrentValues[MoveMinimum] = 0.0;
    CurrentValues[MoveRate] = 0.5;
    BeginTransition(CurrentPresetId);
}

const char* MoveModifier::ParameterName(std::uint8_t index) const {
    switch (index) {
    case MoveMaximum:
        return "Maximum";
    case MoveMinimum:
        return "Minimum";
    case MoveRate:
        return "Rate";
    case 255:
        return "Move";
    default:
        return nullptr;
    }
}

double AdvancePhase(double phase, double step) {
    // A step that overflowed has no phase to give.
    if (!IsFiniteValue(step))
        return phase;
    // Whole cycles go in one step: an enormous Rate must not stall the frame
    // counting them.
    double wrapped = std::fmod(phase + step, 1.0);
    if (wrapped < 0)
        wrapped += 1.0;
    // A tiny negative remainder plus one rounds to 1.
    if (wrapped >= 1.0)
        wrapped = 0.0;
    return wrapped;
}

double MoveModifier::ContributionAt(double phase) const {
    const double maximum = CurrentValues[MoveMaximum];
    const double minimum = CurrentValues[MoveMinimum];
    if (Oscillate != 0)
        return minimum + (std::cos(phase * RadiansPerCycle) + 1) * (maximum - minimum) * 0.5;
    return minimum + (maximum - minimum) * phase;
}

int MoveModifier::Apply(ParameterSet& effectParameters) {
    StepRunningTransition(*this, *this);
    // Disabled: the phase stands still, so choosing a parameter later
    // resumes the cycle where it stopped.
    if (TargetParameter == NoTargetParameter)
        return 1;
    Phase = AdvancePhase(Phase, CurrentValues[MoveRate] * FrameSeconds);
    AddToTargetParameter(effectParameters, TargetParameter, ContributionAt(Phase));
    return 1;
}
