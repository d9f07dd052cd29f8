/*
 * Lifts a surface by the red channel of a picture laid over its X-Z plane. Apply runs the base
 * step, looks the texture up again, then samples it at each vertex and joins the scaled height
 * through Method. Without a texture or its pixels the vertices get no height from it.
 */
#include "effects/HeightMapEffect.h"

#include "resources/HeightMapPageTemplate.h"
#include "scene/Presets.h"
#include "textures/Texture.h"
#include "textures/TextureList.h"
#include "textures/TextureSampling.h"

namespace {

// 1 / 255: full red is the height Y Position.
constexpr double PerRedStep = 0.00392156862745098;

} // namespace

HeightMapEffect::HeightMapEffect() {
    PageTemplateId = heightmappage::TemplateId;
    CreateValueArrays(HeightMapParameterCount);
    // With the picture two units wide, a corner at -1, -1 makes it cover -1 to 1 on both axes.
    CurrentValues[HeightMapX] = -1;
    CurrentValues[HeightMapY] = 1;
    CurrentValues[HeightMapZ] = -1;
    BeginTransition(CurrentPresetId);
}

const char* HeightMapEffect::ParameterName(std::uint8_t index) const {
    switch (index) {
    case HeightMapX:
        return "X Position";
    case HeightMapY:
        return "Y Position";
    case HeightMapZ:
        return "Z position";
    case 255:
        return "Height Map";
    default:
        return nullptr;
    }
}

int HeightMapEffect::Apply(Surface& surface) {
    Effect::Apply(surface);
    if (Method == MethodDisabled)
        return 0;
    // While Disabled the texture is not looked up, so a stale reference is
    // dropped only once the effect runs again.
    HeightTexture = FindTexture(HeightTexture);
    // This gives 0 just as Disabled does, but the base step has already run.
    if (!HeightTexture || !HeightTexture->Pixels)
        return 0;

    const Texture& texture = *HeightTexture;
    const std::vector<double>& values = WorkingValues;
    const double x0 = values[HeightMapX];
    const double scale = values[HeightMapY];
    const double z0 = values[HeightMapZ];
    CombineWithVertices(surface, Method, [&](float x, float z) {
        // X and Z Position are the picture's corner, not its centre: with X at -1, x = 0 gives u =
        // 0.5.
        const double u = (x - x0) * 0.5;
        const double v = (z - z0) * 0.5;
        // With Y Position 0.5, a red of 51 gives 51 * 0.5 / 255 = 0.1.
        return SampleRed(texture, u, v) * scale * PerRedStep;
    });
    return 1;
}
