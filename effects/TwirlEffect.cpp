/*
 * Sets a twist's starting values, names its parameters and moves a surface's vertices in place.
 * Apply gathers the working values into one TwirlTurn, then takes vertices singly through the
 * plain formula or in runs through a kernel. Both routes write a vertex only through the same
 * finiteness check.
 */
#include "effects/TwirlEffect.h"

#include "effects/TwirlFormula.h"

#include "resources/TwirlPageTemplate.h"
#include "scene/DeformationPath.h"
#include "scene/Presets.h"

TwirlEffect::TwirlEffect() {
    PageTemplateId = twirlpage::TemplateId;
    CreateValueArrays(TwirlParameterCount);
    // With Falloff 4 and Angle 180, a vertex 0.25 from the centre turns by 0.5^(4 * 0.25) * 180 =
    // 90 degrees.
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
    // 255 asks for the effect's own name, not a parameter's.
    case 255:
        return "Twirl";
    default:
        return nullptr;
    }
}

int TwirlEffect::Apply(Surface& surface) {
    Effect::Apply(surface);
    const std::vector<double>& values = WorkingValues;
    const TwirlTurn turn{values[TwirlX], values[TwirlZ], values[TwirlFalloff], values[TwirlAngle]};
    // Far out under a strongly negative Rate of Falloff the turn angle
    // overflows and its sine is not a number: such a vertex, and one turned
    // beyond the range of a float, stays where it was.
    auto place = [](GridVector& vertex, double x, double z) {
        // Checked after narrowing, since a finite double such as 1e39 does not fit a float; both
        // coordinates must pass before either is written.
        const auto turnedX = static_cast<float>(x);
        const auto turnedZ = static_cast<float>(z);
        if (IsFiniteValue(turnedX) && IsFiniteValue(turnedZ)) {
            vertex.x = turnedX;
            vertex.z = turnedZ;
        }
    };
    if (ActiveDeformationPath == DeformationPath::PlainFormulas) {
        for (GridVector& vertex : surface.Vertices) {
            const GridPlace turned = TwirlPlaceOf(turn, vertex.x, vertex.y, vertex.z);
            place(vertex, turned.x, turned.z);
        }
        return 1;
    }
    const auto kernel = TwirlPlacesOf(ActiveGridKernels());
    double xs[GridKernelChunk];
    double zs[GridKernelChunk];
    GridVector* vertices = surface.Vertices.data();
    const std::size_t total = surface.Vertices.size();
    for (std::size_t start = 0; start < total; start += GridKernelChunk) {
        // The last run may be shorter; no run may exceed the scratch arrays.
        const std::size_t count = std::min(GridKernelChunk, total - start);
        GridVector* run = vertices + start;
        if (kernel(run, count, turn, xs, zs)) {
            for (std::size_t i = 0; i < count; ++i)
                place(run[i], xs[i], zs[i]);
            continue;
        }
        // The kernel wrote only to xs and zs, so the refused run still holds its original vertices
        // and is redone whole.
        for (std::size_t i = 0; i < count; ++i) {
            const GridPlace turned = TwirlPlaceOf(turn, run[i].x, run[i].y, run[i].z);
            place(run[i], turned.x, turned.z);
        }
    }
    return 1;
}
