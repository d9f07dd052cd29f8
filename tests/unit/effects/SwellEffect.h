// The Swell's Effect (SwellFormula.h): the plain formula or the active set's
// kernel over the grid, by the deformation path, added to the heights.
#pragma once

#include "SwellFormula.h"
#include "scene/DeformationPath.h"
#include "scene/Effect.h"
#include "scene/Presets.h"

#include <cstdint>

namespace effecttest {

enum SwellParameter : int {
    SwellAmplitude = 0,
    // In radians per unit of x and of z.
    SwellFrequency = 1,
};

class SwellEffect : public Effect {
  public:
    SwellEffect() {
        CreateValueArrays(2);
        CurrentValues[SwellAmplitude] = 0.5;
        CurrentValues[SwellFrequency] = 3;
        BeginTransition(CurrentPresetId);
    }

    int Apply(Surface& surface) override {
        Effect::Apply(surface);
        const SwellWaves waves{WorkingValues[SwellAmplitude], WorkingValues[SwellFrequency]};
        auto plain = [&](float x, float z) { return SwellHeightAt(waves, x, z); };
        if (ActiveDeformationPath == DeformationPath::PlainFormulas) {
            CombineWithVertices(surface, MethodAddition, plain);
            return 1;
        }
        const auto kernel = SwellHeightsOf(ActiveGridKernels());
        CombineKernelHeights(
            surface, MethodAddition,
            [&](const GridVector* run, std::size_t count, double* heights) {
                return kernel(run, count, waves, heights);
            },
            plain);
        return 1;
    }

    const char* ParameterName(std::uint8_t index) const override {
        switch (index) {
        case SwellAmplitude:
            return "Amplitude";
        case SwellFrequency:
            return "Frequency";
        case 255:
            return "Swell";
        default:
            return nullptr;
        }
    }
};

} // namespace effecttest
