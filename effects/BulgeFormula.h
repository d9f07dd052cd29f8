// A Bulge's hump in one frame, the plain formula of a vertex's height, and
// its kernel, compiled for every instruction set (BulgeKernel.cpp).
#pragma once

#include "scene/GridKernels.h"

#include <cstddef>

struct BulgeHump {
    double X, Height, Z, RadiusSquared;
};

// The height at the vertex (x, z).
inline double BulgeHeightAt(const BulgeHump& b, double x, double z) {
    const double dx = x - b.X;
    const double dz = z - b.Z;
    const double d = dx * dx + dz * dz + b.RadiusSquared;
    // Only a vertex on the centre of a hump of Radius 0 makes d 0.
    return d == 0 ? 0.0 : (b.Height / d) * b.RadiusSquared;
}

// The heights of count <= GridKernelChunk vertices; no run needs the plain
// formula.
template <typename Set>
void BulgeHeights(const GridVector* vertices, std::size_t count, const BulgeHump& hump,
                  double* heights);

// The kernel of an instruction set.
inline auto BulgeHeightsOf(const GridKernelSet& set) {
    return KernelOfSet(set, [](auto s) { return &BulgeHeights<decltype(s)>; });
}
