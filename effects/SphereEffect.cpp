#include "effects/SphereEffect.h"

#include "resources/SpherePageTemplate.h"
#include "scene/Angles.h"
#include "scene/Presets.h"

#include <cmath>

namespace {

// 1 / 1.414592: the wrap angle is about the angle reached at a corner.
constexpr double PerCornerDistance = 0.7069176129937113;

bool AllFinite(const GridVector& v) {
    return IsFiniteValue(v.x) && IsFiniteValue(v.y) && IsFiniteValue(v.z);
}

} // namespace

SphereEffect::SphereEffect() {
    PageTemplateId = spherepage::TemplateId;
    CreateValueArrays(SphereParameterCount);
    CurrentValues[SphereY] = 1;
    CurrentValues[SphereRadius] = 1;
    CurrentValues[SphereAngle] = 180;
    CurrentValues[SphereEnablement] = 1;
    BeginTransition(CurrentPresetId);
}

const char* SphereEffect::ParameterName(std::uint8_t index) const {
    switch (index) {
    case SphereX:
        return "X Position";
    case SphereY:
        return "Y Position";
    case SphereZ:
        return "Z position";
    case SphereRadius:
        return "Radius";
    case SphereAngle:
        return "Angle";
    case SphereEnablement:
        return "Enablement";
    case 255:
        return "Sphere";
    default:
        return nullptr;
    }
}

int SphereEffect::Apply(Surface& surface) {
    Effect::Apply(surface);
    const std::vector<double>& values = WorkingValues;
    const double x0 = values[SphereX];
    const double scale = values[SphereY];
    const double z0 = values[SphereZ];
    const double radius = values[SphereRadius];
    const double angle = values[SphereAngle];
    const double e = values[SphereEnablement];
    // Y Position 0 (the middle of its trackbar) would divide every height by
    // zero: the surface stays as it came, as for Angle or Radius 0.
    if (angle == 0 || radius == 0 || scale == 0)
        return 0;

    for (GridVector& vertex : surface.Vertices) {
        const double dx = vertex.x - x0;
        const double dz = vertex.z - z0;
        const double d = std::sqrt(dz * dz + dx * dx);
        const double theta = d * angle * DegreesToRadians * PerCornerDistance;
        const double f = 1 - vertex.y / scale;
        const double across = std::sin(theta) * radius * f;
        const double height = -(std::cos(theta) * radius * f);
        GridVector moved = vertex;
        if (d != 0) {
            moved.x = static_cast<float>(dx / d * across * e + (1 - e) * vertex.x);
            moved.z = static_cast<float>(dz / d * across * e + (1 - e) * vertex.z);
        }
        moved.y = static_cast<float>((1 - e) * vertex.y + e * height);
        // A place beyond the range of a float leaves the vertex where it was.
        if (AllFinite(moved))
            vertex = moved;
    }
    return 1;
}
