#include "effects/RippleEffect.h"

#include "resources/RipplePageTemplate.h"
#include "scene/Angles.h"
#include "scene/FrameClock.h"
#include "scene/Presets.h"

#include <cmath>
#include <limits>

RippleEffect::RippleEffect() {
    PageTemplateId = ripplepage::TemplateId;
    CreateValueArrays(RippleParameterCount);
    CurrentValues[RippleY] = 0.5;
    CurrentValues[RippleWavelength] = 1.5;
    CurrentValues[RippleFalloff] = 1;
    CurrentValues[RippleRate] = 0.25;
    BeginTransition(CurrentPresetId);
}

const char* RippleEffect::ParameterName(std::uint8_t index) const {
    switch (index) {
    case RippleX:
        return "X Position";
    case RippleY:
        return "Y Position";
    case RippleZ:
        return "Z position";
    case RippleWavelength:
        return "Wavelength";
    case RippleFalloff:
        return "Falloff";
    case RippleRate:
        return "Rate";
    case 255:
        return "Ripple";
    default:
        return nullptr;
    }
}

int RippleEffect::Apply(Surface& surface) {
    Effect::Apply(surface);

    Phase += CurrentValues[RippleRate] * FrameSeconds;
    // A phase run to infinity would keep every later frame flat; the rings
    // start again from the centre instead.
    if (!IsFiniteValue(Phase))
        Phase = 0;

    if (Method == MethodDisabled)
        return 0;

    const std::vector<double>& values = WorkingValues;
    const double x0 = values[RippleX];
    const double amplitude = values[RippleY];
    const double z0 = values[RippleZ];
    const double wavelength = values[RippleWavelength];
    const double falloff = values[RippleFalloff];
    // A wavelength of 0 (the trackbar's left end), or one below the smallest
    // normal double, whose division overflows, makes no rings at all that
    // frame.
    if (TooSmallToDivideBy(wavelength)) {
        CombineWithVertices(surface, Method, [](float, float) { return 0.0; });
        return 1;
    }
    const double phase = Phase;
    CombineWithVertices(surface, Method, [&](float x, float z) {
        const double dx = x - x0;
        const double dz = z - z0;
        const double d = std::sqrt(dx * dx + dz * dz);
        // Where d * Falloff is -1 this divides by zero; the combination then
        // counts the vertex's value as 0.
        return amplitude * std::sin((d / wavelength - phase) * RadiansPerCycle) / (d * falloff + 1);
    });
    return 1;
}
