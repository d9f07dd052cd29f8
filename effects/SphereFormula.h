// A Sphere's wrap in one frame, the plain formula of a vertex's place, and
// its kernel, compiled for every instruction set (SphereKernel.cpp).
#pragma once

#include "scene/Angles.h"
#include "scene/GridKernels.h"

#include <cmath>
#include <cstddef>

// 1 / 1.414592: the wrap angle is about the angle reached at a corner.
inline constexpr double SphereCornerFactor = 0.7069176129937113;

struct SphereWrap {
    double X, Scale, Z, Radius, Angle, Enablement;
};

// The place of the vertex (x, y, z).
inline GridPlace SpherePlaceOf(const SphereWrap& s, double x, double y, double z) {
    const double dx = x - s.X;
    const double dz = z - s.Z;
    const double d = std::sqrt(dz * dz + dx * dx);
    const double theta = d * s.Angle * DegreesToRadians * SphereCornerFactor;
    const double f = 1 - y / s.Scale;
    const double across = std::sin(theta) * s.Radius * f;
    const double height = -(std::cos(theta) * s.Radius * f);
    const double e = s.Enablement;
    GridPlace place{x, (1 - e) * y + e * height, z};
    if (d != 0) {
        place.x = dx / d * across * e + (1 - e) * x;
        place.z = dz / d * across * e + (1 - e) * z;
    }
    return place;
}

// The places of count <= GridKernelChunk vertices, or false where the run
// needs SpherePlaceOf.
template <typename Set>
bool SpherePlaces(const GridVector* vertices, std::size_t count, const SphereWrap& wrap, double* xs,
                  double* ys, double* zs);

// The kernel of an instruction set.
inline auto SpherePlacesOf(const GridKernelSet& set) {
    return KernelOfSet(set, [](auto s) { return &SpherePlaces<decltype(s)>; });
}
