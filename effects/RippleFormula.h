// A Ripple's rings in one frame, the plain formula of a vertex's height, and
// its kernel, compiled for every instruction set (RippleKernel.cpp).
#pragma once

#include "scene/Angles.h"
#include "scene/GridKernels.h"

#include <cmath>
#include <cstddef>

struct RippleRings {
    double X, Amplitude, Z, Wavelength, Falloff, Phase;
};

// The height at the vertex (x, z).
inline double RippleHeightAt(const RippleRings& r, double x, double z) {
    const double dx = x - r.X;
    const double dz = z - r.Z;
    const double d = std::sqrt(dx * dx + dz * dz);
    return r.Amplitude * std::sin((d / r.Wavelength - r.Phase) * RadiansPerCycle) /
           (d * r.Falloff + 1);
}

// The heights of count <= GridKernelChunk vertices, or false where the run
// needs RippleHeightAt.
template <typename Set>
bool RippleHeights(const GridVector* vertices, std::size_t count, const RippleRings& rings,
                   double* heights);

// The kernel of an instruction set.
inline auto RippleHeightsOf(const GridKernelSet& set) {
    return KernelOfSet(set, [](auto s) { return &RippleHeights<decltype(s)>; });
}
