#include "effects/SineCurveEffect.h"

#include "resources/SineCurvePageTemplate.h"
#include "scene/Angles.h"
#include "scene/FrameClock.h"
#include "scene/Presets.h"

#include <cmath>

SineCurveEffect::SineCurveEffect() {
    PageTemplateId = sinecurvepage::TemplateId;
    CreateValueArrays(SineCurveParameterCount);
    CurrentValues[SineCurveY] = 0.5;
    CurrentValues[SineCurveWavelength] = 1.5;
    CurrentValues[SineCurveRate] = 0.25;
    BeginTransition(CurrentPresetId);
}

const char* SineCurveEffect::ParameterName(std::uint8_t index) const {
    switch (index) {
    case SineCurveX:
        return "X Position";
    case SineCurveY:
        return "Y Position";
    case SineCurveZ:
        return "Z position";
    case SineCurveWavelength:
        return "Wavelength";
    case SineCurveAngle:
        return "Angle";
    case SineCurveRate:
        return "Rate";
    case 255:
        return "Sine Curve";
    default:
        return nullptr;
    }
}

int SineCurveEffect::Apply(Surface& surface) {
    Effect::Apply(surface);
    const std::vector<double>& values = WorkingValues;

    Phase += values[SineCurveRate] * FrameSeconds;
    // A rate beyond any sense (typed as -1e999) drives the phase to infinity,
    // and every height would stay NaN for the rest of the run: start again.
    if (!IsFiniteValue(Phase))
        Phase = 0;
    // Subtracting the whole cycles at once gives what subtracting 1 until
    // below 1 gives, without looping for a huge phase.
    if (Phase >= 1)
        Phase -= std::floor(Phase);

    if (Method == MethodDisabled)
        return 0;

    const double x0 = values[SineCurveX];
    const double amplitude = values[SineCurveY];
    const double z0 = values[SineCurveZ];
    const double wavelength = values[SineCurveWavelength];
    const double angle = values[SineCurveAngle] * DegreesToRadians;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // A wavelength of 0 (the trackbar's left end), or one too short to divide
    // by, makes no wave at all rather than heights that are not numbers.
    const bool flat = TooSmallToDivideBy(wavelength);
    for (GridVector& vertex : surface.Vertices) {
        // The signed distance from the crest line through (X, Z).
        const double d = (vertex.z - z0) * c - (vertex.x - x0) * s;
        const double h =
            flat ? 0.0 : amplitude * std::sin((d / wavelength - Phase) * RadiansPerCycle);
        // Far-out positions over a short wavelength can still overflow.
        vertex.y = CombineFiniteHeight(Method, vertex.y, h);
    }
    return 1;
}
