#include "effects/SineCurveEffect.h"

#include "resources/SineCurvePageTemplate.h"
#include "scene/Angles.h"
#include "scene/DeformationPath.h"
#include "scene/FrameClock.h"
#include "scene/Presets.h"

#include <algorithm>
#include <cmath>
#include <tuple>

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

    const double angle = values[SineCurveAngle] * DegreesToRadians;
    const SineCurveWave wave{values[SineCurveX],
                             values[SineCurveY],
                             values[SineCurveZ],
                             values[SineCurveWavelength],
                             std::cos(angle),
                             std::sin(angle),
                             Phase};
    // A wavelength of 0 (the trackbar's left end), or one too short to divide
    // by, makes no wave at all rather than heights that are not numbers.
    // Far-out positions over a short wavelength can still overflow, which
    // the combination catches.
    if (TooSmallToDivideBy(wave.Wavelength)) {
        CombineWithVertices(surface, Method, [](float, float) { return 0.0; });
        return 1;
    }
    if (ActiveDeformationPath == DeformationPath::PlainFormulas) {
        CombineWithVertices(surface, Method,
                            [&](float x, float z) { return SineCurveHeightAt(wave, x, z); });
        return 1;
    }
    ApplySplitPhase(surface, wave);
    return 1;
}

namespace {

// Whether every vertex of the row still lies where the flat grid put it in
// x and z.
bool RowIsFlat(const GridVector* vertices, const GridCoord* coords, std::size_t count) {
    bool flat = true;
    for (std::size_t i = 0; i < count; ++i)
        flat &= vertices[i].x == coords[i].x && vertices[i].z == coords[i].z;
    return flat;
}

} // namespace

// While x and z are the flat grid's, only y has changed, and the wave's phase
// at vertex (i, j) is a part of row j's z plus a part of column i's x:
// sin(row + column) comes from the sines and cosines of the 2(N + 1) parts.
// A row that an earlier effect moved takes the general kernel.
void SineCurveEffect::ApplySplitPhase(Surface& surface, const SineCurveWave& wave) {
    const GridKernelSet& kernels = ActiveGridKernels();
    const auto wholeHeights = SineCurveHeightsOf(kernels);
    const auto rowHeights = SineCurveRowHeightsOf(kernels);
    const std::size_t side = static_cast<std::size_t>(surface.DetailLevel) + 1;
    if (surface.Vertices.size() != side * side || Method == MethodDisabled)
        return;
    constexpr std::size_t MaxSide = MaxGridDetailLevel + 1;
    double columnParts[MaxSide];
    double rowParts[MaxSide];
    const GridCoord* coords = surface.GridCoords.data();
    bool split = true;
    for (std::size_t i = 0; i < side; ++i) {
        const double x = coords[i].x;
        columnParts[i] = -((x - wave.X) * wave.Sin) / wave.Wavelength * RadiansPerCycle;
        const double z = coords[i * side].z;
        const double along = ((z - wave.Z) * wave.Cos) / wave.Wavelength;
        rowParts[i] = (along - wave.Phase) * RadiansPerCycle;
        // Each part is rounded on its own, which costs the sum about an ulp of
        // its largest term; past the limit that would exceed the kernels'
        // bound.
        split &=
            std::abs(columnParts[i]) <= GridKernelArgumentLimit &&
            (std::abs(along) + std::abs(wave.Phase)) * RadiansPerCycle <= GridKernelArgumentLimit;
    }
    GridVector* vertices = surface.Vertices.data();
    auto plain = [&](float x, float z) { return SineCurveHeightAt(wave, x, z); };
    if (!split) {
        CombineKernelHeights(
            surface, Method,
            [&](const GridVector* run, std::size_t count, double* heights) {
                return wholeHeights(run, count, wave, heights);
            },
            plain);
        return;
    }
    double sinColumns[MaxSide];
    double cosColumns[MaxSide];
    double sinRows[MaxSide];
    double cosRows[MaxSide];
    for (auto [parts, sines, cosines] : {std::tuple{columnParts, sinColumns, cosColumns},
                                         std::tuple{rowParts, sinRows, cosRows}}) {
        if (kernels.SinCos(parts, side, sines, cosines))
            continue;
        for (std::size_t i = 0; i < side; ++i) {
            sines[i] = std::sin(parts[i]);
            cosines[i] = std::cos(parts[i]);
        }
    }

    double heights[MaxSide];
    for (std::size_t j = 0; j < side; ++j) {
        GridVector* row = vertices + j * side;
        if (RowIsFlat(row, coords + j * side, side)) {
            rowHeights(wave.Amplitude, sinRows[j], cosRows[j], sinColumns, cosColumns, side,
                       heights);
        } else {
            for (std::size_t start = 0; start < side; start += GridKernelChunk)
                wholeHeights(row + start, std::min(GridKernelChunk, side - start), wave,
                             heights + start);
        }
        CombineFiniteHeights(Method, row, side, heights);
    }
}
