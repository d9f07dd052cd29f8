#include "effects/RippleEffect.h"

#include "effects/RippleFormula.h"

#include "resources/RipplePageTemplate.h"
#include "scene/DeformationPath.h"
#include "scene/FrameClock.h"
#include "scene/Presets.h"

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
    const double wavelength = values[RippleWavelength];
    // A wavelength of 0 (the trackbar's left end), or one below the smallest
    // normal double, whose division overflows, makes no rings at all that
    // frame.
    if (TooSmallToDivideBy(wavelength)) {
        CombineWithVertices(surface, Method, [](float, float) { return 0.0; });
        return 1;
    }
    const RippleRings rings{values[RippleX], values[RippleY],       values[RippleZ],
                            wavelength,      values[RippleFalloff], Phase};
    // Where d * Falloff is -1 the height divides by zero; the combination
    // then counts the vertex's value as 0.
    if (ActiveDeformationPath == DeformationPath::PlainFormulas) {
        CombineWithVertices(surface, Method,
                            [&](float x, float z) { return RippleHeightAt(rings, x, z); });
        return 1;
    }
    const auto kernel = RippleHeightsOf(ActiveGridKernels());
    CombineKernelHeights(
        surface, Method,
        [&](const GridVector* vertices, std::size_t count, double* heights) {
            return kernel(vertices, count, rings, heights);
        },
        [&](float x, float z) { return RippleHeightAt(rings, x, z); });
    return 1;
}
