// A Twirl's turn in one frame, the plain formula of a vertex's place, and its
// kernel, compiled for every instruction set (TwirlKernel.cpp).
#pragma once

#include "scene/Angles.h"
#include "scene/GridKernels.h"

#include <cmath>
#include <cstddef>

struct TwirlTurn {
    double X, Z, Falloff, Angle;
};

// The place of the vertex (x, y, z); y stays.
inline GridPlace TwirlPlaceOf(const TwirlTurn& t, double x, double y, double z) {
    const double dz = z - t.Z;
    const double dx = x - t.X;
    const double d = std::sqrt(dz * dz + dx * dx);
    const double a = std::pow(0.5, t.Falloff * d) * t.Angle * DegreesToRadians;
    const double c = std::cos(a);
    const double s = std::sin(a);
    return {dx * c - dz * s + t.X, y, dx * s + dz * c + t.Z};
}

// The x and z of count <= GridKernelChunk vertices, or false where the run
// needs TwirlPlaceOf.
template <typename Set>
bool TwirlPlaces(const GridVector* vertices, std::size_t count, const TwirlTurn& turn, double* xs,
                 double* zs);

// The kernel of an instruction set.
inline auto TwirlPlacesOf(const GridKernelSet& set) {
    return KernelOfSet(set, [](auto s) { return &TwirlPlaces<decltype(s)>; });
}
