/*
 * Builds one hump per frame from the working values and joins its height to each vertex, by plain
 * formula or by kernel.
 */
#include "effects/BulgeEffect.h"

#include "effects/BulgeFormula.h"

#include "resources/BulgePageTemplate.h"
#include "scene/DeformationPath.h"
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
    // 255 stands for the effect itself, not a parameter.
    case 255:
        return "Bulge";
    default:
        return nullptr;
    }
}

int BulgeEffect::Apply(Surface& surface) {
    // Comes before the Disabled test, so a disabled Bulge still steps its base work.
    Effect::Apply(surface);
    if (Method == MethodDisabled)
        return 0;

    const std::vector<double>& values = WorkingValues;
    // With the default Y of 1 and Radius of 0.5, the square is 0.25; at distance 0.5 the height is
    // 1 / (0.25 + 0.25) * 0.25 = 0.5.
    const BulgeHump hump{values[BulgeX], values[BulgeY], values[BulgeZ],
                         values[BulgeRadius] * values[BulgeRadius]};
    if (ActiveDeformationPath == DeformationPath::PlainFormulas) {
        CombineWithVertices(surface, Method,
                            [&](float x, float z) { return BulgeHeightAt(hump, x, z); });
        return 1;
    }
    const auto kernel = BulgeHeightsOf(ActiveGridKernels());
    CombineKernelHeights(
        surface, Method,
        [&](const GridVector* vertices, std::size_t count, double* heights) {
            // No run is refused: the kernel itself yields 0 where the divisor is 0.
            kernel(vertices, count, hump, heights);
            return true;
        },
        [&](float x, float z) { return BulgeHeightAt(hump, x, z); });
    return 1;
}
