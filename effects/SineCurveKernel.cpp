// The Sine Curve's kernels (SineCurveFormula.h), compiled once per
// instruction set.
#include "effects/SineCurveFormula.h"

#include "scene/KernelMath.h"
#include "scene/KernelSet.h"

// The kernel copies its parameters first: read through a reference, they
// might alias the output as far as the compiler knows, and it would then fall
// back to the scalar loop at run time.
template <typename Set>
bool SineCurveHeights(const GridVector* vertices, std::size_t count, const SineCurveWave& wave,
                      double* heights) {
    const SineCurveWave w = wave;
    const double perWavelength = 1 / w.Wavelength;
    const double phaseTerm = std::abs(w.Phase * RadiansPerCycle);
    unsigned beyond = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double x = vertices[i].x;
        const double z = vertices[i].z;
        const double along = (z - w.Z) * w.Cos;
        const double across = (x - w.X) * w.Sin;
        const double argument = ((along - across) * perWavelength - w.Phase) * RadiansPerCycle;
        // The distance cancels near the crest line: its terms, not the
        // argument, say how far a rounding can carry it.
        const double terms =
            (std::abs(along) + std::abs(across)) * std::abs(perWavelength * RadiansPerCycle) +
            phaseTerm;
        beyond |= Beyond(terms, GridKernelArgumentLimit);
        heights[i] = w.Amplitude * Sin(argument);
    }
    return !beyond;
}

template <typename Set>
void SineCurveRowHeights(double amplitude, double sinRow, double cosRow, const double* sinColumns,
                         const double* cosColumns, std::size_t count, double* heights) {
    for (std::size_t i = 0; i < count; ++i)
        heights[i] = amplitude * (sinRow * cosColumns[i] + cosRow * sinColumns[i]);
}

template bool SineCurveHeights<ThisKernelSet>(const GridVector*, std::size_t, const SineCurveWave&,
                                              double*);
template void SineCurveRowHeights<ThisKernelSet>(double, double, double, const double*,
                                                 const double*, std::size_t, double*);
