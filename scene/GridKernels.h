// The inner loops of the deformation pass: each effect's formula over a run of
// vertices, and the normals of a grid row. Every formula is here twice: as the
// plain per-vertex function (the reference, which the plain deformation path
// runs), and as a kernel over a run of vertices that the compiler vectorises.
//
// The kernels come from one source compiled twice, once for x86-64-v3 (AVX2
// and FMA, four doubles a step) and once for the baseline instruction set;
// the set is chosen once at run time from what the processor offers. They
// take their sines, cosines and powers of 2 from polynomials of their own
// (the library's are calls that do not vectorise), reduced in three parts of
// pi / 2, which hold to about 2 units in the last place far beyond
// GridKernelArgumentLimit. A kernel answers false for a run where an
// argument, or the terms it is the sum of, exceed that limit (or are
// infinite): a rounding there could move a sine by more than the bound, and
// the caller computes the run with the plain functions instead.
//
// The bound: every value a kernel computes, before it is rounded to float,
// differs from the plain function's by at most 1e-9 of the magnitude of the
// terms that make it up (for a height, the amplitude over the damping; for a
// place, the distances that are turned or blended), so the stored floats are
// equal or one unit in the last place apart. The NaN guards of the effects
// are not in the kernels: they are tests of the frame's parameters before a
// kernel runs, and exponent-bit tests of its results after (Effect.h).
#pragma once

#include "scene/Angles.h"
#include "scene/Surface.h"

#include <cmath>
#include <cstddef>

// The most vertices one kernel call takes (its scratch lives on the stack).
inline constexpr std::size_t GridKernelChunk = 512;
// Beyond this magnitude of a sine's argument, or of its terms, a run takes
// the plain functions.
inline constexpr double GridKernelArgumentLimit = 1.0e5;
// Beyond this magnitude a power of 2 is taken from the library.
inline constexpr double GridKernelExponentLimit = 1000.0;

// 1 / 1.414592: the Sphere's wrap angle is about the angle reached at a corner.
inline constexpr double SphereCornerFactor = 0.7069176129937113;

// A Sine Curve's frame: Cos and Sin of its angle, the phase in cycles.
struct SineCurveWave {
    double X, Amplitude, Z, Wavelength, Cos, Sin, Phase;
};
struct RippleRings {
    double X, Amplitude, Z, Wavelength, Falloff, Phase;
};
struct BulgeHump {
    double X, Height, Z, RadiusSquared;
};
struct SphereWrap {
    double X, Scale, Z, Radius, Angle, Enablement;
};
struct TwirlTurn {
    double X, Z, Falloff, Angle;
};

// The plain formulas, for one vertex at (x, y, z).
inline double SineCurveHeightAt(const SineCurveWave& w, double x, double z) {
    const double d = (z - w.Z) * w.Cos - (x - w.X) * w.Sin;
    return w.Amplitude * std::sin((d / w.Wavelength - w.Phase) * RadiansPerCycle);
}
inline double RippleHeightAt(const RippleRings& r, double x, double z) {
    const double dx = x - r.X;
    const double dz = z - r.Z;
    const double d = std::sqrt(dx * dx + dz * dz);
    return r.Amplitude * std::sin((d / r.Wavelength - r.Phase) * RadiansPerCycle) /
           (d * r.Falloff + 1);
}
inline double BulgeHeightAt(const BulgeHump& b, double x, double z) {
    const double dx = x - b.X;
    const double dz = z - b.Z;
    const double d = dx * dx + dz * dz + b.RadiusSquared;
    // Only a vertex on the centre of a hump of Radius 0 makes d 0.
    return d == 0 ? 0.0 : (b.Height / d) * b.RadiusSquared;
}
struct GridPlace {
    double x, y, z;
};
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
inline GridPlace TwirlPlaceOf(const TwirlTurn& t, double x, double y, double z) {
    const double dz = z - t.Z;
    const double dx = x - t.X;
    const double d = std::sqrt(dz * dz + dx * dx);
    const double a = std::pow(0.5, t.Falloff * d) * t.Angle * DegreesToRadians;
    const double c = std::cos(a);
    const double s = std::sin(a);
    return {dx * c - dz * s + t.X, y, dx * s + dz * c + t.Z};
}

// One instruction set's kernels. Each takes count <= GridKernelChunk
// vertices (the row kernels any count) and writes doubles, which the effect
// then rounds, guards and stores. Those that answer answer false when the
// run needs the plain functions (what they wrote is then to be ignored).
struct GridKernelSet {
    const char* Name;
    // The sine and cosine of each argument (any count).
    bool (*SinCos)(const double* arguments, std::size_t count, double* sines, double* cosines);
    bool (*SineCurveHeights)(const GridVector* vertices, std::size_t count,
                             const SineCurveWave& wave, double* heights);
    // The split-phase Sine Curve over one row of a grid whose x and z are
    // still flat: the phase is a row part plus a column part, so each height
    // is amplitude * (sin row * cos column + cos row * sin column).
    void (*SineCurveRowHeights)(double amplitude, double sinRow, double cosRow,
                                const double* sinColumns, const double* cosColumns,
                                std::size_t count, double* heights);
    bool (*RippleHeights)(const GridVector* vertices, std::size_t count, const RippleRings& rings,
                          double* heights);
    void (*BulgeHeights)(const GridVector* vertices, std::size_t count, const BulgeHump& hump,
                         double* heights);
    bool (*SpherePlaces)(const GridVector* vertices, std::size_t count, const SphereWrap& wrap,
                         double* xs, double* ys, double* zs);
    bool (*TwirlPlaces)(const GridVector* vertices, std::size_t count, const TwirlTurn& turn,
                        double* xs, double* zs);
    // The normals of the inner vertices 1 to count - 2 of a row, from the
    // rows before and after it: the sum of the four neighbour terms is one
    // cross product, (before - after) x (left - right), worked out in double
    // and rounded once.
    void (*InnerRowNormals)(const GridVector* before, const GridVector* row,
                            const GridVector* after, std::size_t count, GridVector* normals);
    // Whether any coordinate of the count vectors is a NaN or an infinity.
    bool (*AnyNotFinite)(const GridVector* vectors, std::size_t count);
};

// The set the deformation pass uses: x86-64-v3 where the processor has it.
const GridKernelSet& ActiveGridKernels();
// Every set this processor can run, the baseline first; for tests and
// benchmarks, which may make any of them the active one.
int AvailableGridKernelCount();
const GridKernelSet& AvailableGridKernels(int index);
void UseGridKernels(const GridKernelSet& kernels);
