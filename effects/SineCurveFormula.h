// A Sine Curve's wave in one frame, the plain formula of a vertex's height,
// and its kernels, compiled for every instruction set (SineCurveKernel.cpp).
#pragma once

#include "scene/Angles.h"
#include "scene/GridKernels.h"

#include <cmath>
#include <cstddef>

// Cos and Sin of its angle, the phase in cycles.
struct SineCurveWave {
    double X, Amplitude, Z, Wavelength, Cos, Sin, Phase;
};

// The height at the vertex (x, z).
inline double SineCurveHeightAt(const SineCurveWave& w, double x, double z) {
    const double d = (z - w.Z) * w.Cos - (x - w.X) * w.Sin;
    return w.Amplitude * std::sin((d / w.Wavelength - w.Phase) * RadiansPerCycle);
}

// The heights of count <= GridKernelChunk vertices, or false where the run
// needs SineCurveHeightAt.
template <typename Set>
bool SineCurveHeights(const GridVector* vertices, std::size_t count, const SineCurveWave& wave,
                      double* heights);
// The split phase over one row of a grid whose x and z are still flat: the
// phase is a row part plus a column part, so each height is
// amplitude * (sin row * cos column + cos row * sin column).
template <typename Set>
void SineCurveRowHeights(double amplitude, double sinRow, double cosRow, const double* sinColumns,
                         const double* cosColumns, std::size_t count, double* heights);

// The kernels of an instruction set.
inline auto SineCurveHeightsOf(const GridKernelSet& set) {
    return KernelOfSet(set, [](auto s) { return &SineCurveHeights<decltype(s)>; });
}
inline auto SineCurveRowHeightsOf(const GridKernelSet& set) {
    return KernelOfSet(set, [](auto s) { return &SineCurveRowHeights<decltype(s)>; });
}
