#include "effects/BulgeEffect.h"

#include "resources/BulgePageTemplate.h"
#include "scene/Presets.h"

BulgeEffect::BulgeEffect() {
    PageTemplateId = bulgepage::TemplateId;
    CreateValueArrays(BulgeParameterCount);
    CurrentValues[BulgeY] = 1;
    CurrentValues[BulgeRadius] = 0.5;
    BeginTransition(CurrentPresetId);
}

const char* BulgeEffect::ParameterName(std::uint8_t index) const {
    switch (index) {
    case BulgeX:
        return "X Position";
    case BulgeY:
        return "Y Position";
    case BulgeZ:
        return "Z position";
    case BulgeRadius:
        return "Radius";
    case 255:
        return "Bulge";
    default:
        return nullptr;
    }
}

int BulgeEffect::Apply(Surface& surface) {
    Effect::Apply(surface);
    if (Method == MethodDisabled)
        return 0;

    const std::vector<double>& values = WorkingValues;
    const double x0 = values[BulgeX];
    const double height = values[BulgeY];
    const double z0 = values[BulgeZ];
    const double r2 = values[BulgeRadius] * values[BulgeRadius];
    CombineWithVertices(surface, Method, [&](float x, float z) {
        const double dx = x - x0;
        const double dz = z - z0;
        const double d = dx * dx + dz * dz + r2;
        // Only a vertex on the centre of a hump of Radius 0 makes d 0.
        return d == 0 ? 0.0 : (height / d) * r2;
    });
    return 1;
}
