/*
 * Turns an angle each frame and uses it to offset two of the effect's working values in place. The
 * transition is stepped before the speed and reference point are read.
 */
#include "modifiers/OrbitModifier.h"

#include "resources/OrbitPageTemplate.h"
#include "scene/Angles.h"
#include "scene/FrameClock.h"
#include "scene/Presets.h"

#include <cmath>

OrbitModifier::OrbitModifier() {
    PageTemplateId = orbitpage::TemplateId;
    CreateValueArrays(OrbitParameterCount);
    CurrentValues[OrbitSpeed] = 0.25;
    BeginTransition(CurrentPresetId);
}

const char* OrbitModifier::ParameterName(std::uint8_t index) const {
    switch (index) {
    case OrbitX:
        return "X Position";
    case OrbitY:
        return "Y Position";
    case OrbitZ:
        return "Z Position";
    case OrbitSpeed:
        return "S Position";
    case 255:
        return "Orbit";
    default:
        return nullptr;
    }
}

int OrbitModifier::Apply(ParameterSet& effectParameters) {
    StepRunningTransition(*this, *this);
    // At the initial 0.25 turns a second, a full turn takes four seconds of frame time.
    OrbitAngle += CurrentValues[OrbitSpeed] * FrameSeconds * RadiansPerCycle;
    std::vector<double>& working = effectParameters.WorkingValues;
    // Driving index 2 needs at least three values; the angle has turned by now either way.
    if (working.size() <= OrbitDrivenZ)
        return 1;
    // What the effect holds at this point of the frame: its own values plus
    // what the modifiers before this one added.
    const double x = working[OrbitDrivenX];
    const double z = working[OrbitDrivenZ];
    // With x at 3 and OrbitX at 1, X goes from 5 at angle 0 to 1 at half a turn.
    working[OrbitDrivenX] = x + std::cos(OrbitAngle) * (x - CurrentValues[OrbitX]);
    working[OrbitDrivenZ] = z + std::sin(OrbitAngle) * (z - CurrentValues[OrbitZ]);
    return 1;
}
