#include "effects/TwirlEffect.h"

#include "resources/TwirlPageTemplate.h"
#include "scene/Angles.h"
#include "scene/Presets.h"

#include <cmath>

TwirlEffect::TwirlEffect() {
    PageTemplateId = twirlpage::TemplateId;
    CreateValueArrays(TwirlParameterCount);
    CurrentValues[TwirlY] = 1;
    CurrentValues[TwirlFalloff] = 4;
    CurrentValues[TwirlAngle] = 180;
    BeginTransition(CurrentPresetId);
}

const char* TwirlEffect::ParameterName(std::uint8_t index) const {
    switch (index) {
    case TwirlX:
        return "X Position";
    case TwirlY:
        return "Y Position";
    case TwirlZ:
        return "Z position";
    case TwirlFalloff:
        return "Rate of Falloff";
    case TwirlAngle:
        return "Angle";
    case 255:
        return "Twirl";
    default:
        return nullptr;
    }
}

int TwirlEffect::Apply(Surface& surface) {
    Effect::Apply(surface);
    const std::vector<double>& values = WorkingValues;
    const double x0 = values[TwirlX];
    const double z0 = values[TwirlZ];
    const double falloff = values[TwirlFalloff];
    const double angle = values[TwirlAngle];
    for (GridVector& vertex : surface.Vertices) {
        const double dz = vertex.z - z0;
        const double dx = vertex.x - x0;
        const double d = std::sqrt(dz * dz + dx * dx);
        const double a = std::pow(0.5, falloff * d) * angle * DegreesToRadians;
        const double c = std::cos(a);
        const double s = std::sin(a);
        const auto x = static_cast<float>(dx * c - dz * s + x0);
        const auto z = static_cast<float>(dx * s + dz * c + z0);
        // Far out under a strongly negative Rate of Falloff the turn angle
        // overflows and its sine is not a number: such a vertex, and one
        // turned beyond the range of a float, stays where it was.
        if (IsFiniteValue(x) && IsFiniteValue(z)) {
            vertex.x = x;
            vertex.z = z;
        }
    }
    return 1;
}
