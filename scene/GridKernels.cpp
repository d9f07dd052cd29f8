// The kernels of GridKernels.h. This file is compiled twice, for x86-64-v3
// and for the baseline instruction set; GRID_KERNEL_SET names the set each
// build defines. The loops are written so that the compiler vectorises them:
// no calls, no early exits, selections instead of branches. A kernel that
// meets an argument beyond its limits answers false, and the caller computes
// that run with the plain functions (in its own file, whose arithmetic is
// not contracted into fused multiply-adds, so the run is exactly the plain
// one).
#include "scene/GridKernels.h"

#include <bit>
#include <cstdint>

#ifndef GRID_KERNEL_SET
#error "GRID_KERNEL_SET names the kernel set this build defines"
#endif
#ifndef GRID_KERNEL_SET_NAME
#error "GRID_KERNEL_SET_NAME is the kernel set's name"
#endif

namespace {

// Adding and subtracting 1.5 * 2^52 rounds a double below 2^51 in magnitude
// to an integer, whose low bits are then the low bits of the sum's pattern.
constexpr double RoundingShift = 6755399441055744.0;

constexpr double TwoOverPi = 0x1.45f306dc9c883p-1;
// pi / 2 in three parts; the first two have at most 32 significant bits, so
// their products with a quadrant count below 2^21 are exact.
constexpr double HalfPiHigh = 0x1.921fb544p+0;
constexpr double HalfPiMiddle = 0x1.0b4611ap-34;
constexpr double HalfPiLow = 0x1.898cc51701b84p-64;
constexpr double Ln2 = 0x1.62e42fefa39efp-1;

// Taylor coefficients 1 / n!, exact quotients rounded once. On |r| <= pi / 4
// the first term left out is below 5e-17 of the result.
constexpr double Factorial(int n) {
    double f = 1;
    for (int i = 2; i <= n; ++i)
        f *= i;
    return f;
}
constexpr double InverseFactorial(int n) {
    return 1.0 / Factorial(n);
}

// sin r and cos r for |r| <= pi / 4.
inline void SinCosNearZero(double r, double& s, double& c) {
    const double r2 = r * r;
    double ps = InverseFactorial(15);
    ps = ps * r2 - InverseFactorial(13);
    ps = ps * r2 + InverseFactorial(11);
    ps = ps * r2 - InverseFactorial(9);
    ps = ps * r2 + InverseFactorial(7);
    ps = ps * r2 - InverseFactorial(5);
    ps = ps * r2 + InverseFactorial(3);
    s = r - r * r2 * ps;
    double pc = InverseFactorial(16);
    pc = pc * r2 - InverseFactorial(14);
    pc = pc * r2 + InverseFactorial(12);
    pc = pc * r2 - InverseFactorial(10);
    pc = pc * r2 + InverseFactorial(8);
    pc = pc * r2 - InverseFactorial(6);
    pc = pc * r2 + InverseFactorial(4);
    pc = pc * r2 - InverseFactorial(2);
    c = 1.0 + r2 * pc;
}

// sin x and cos x for |x| <= GridKernelArgumentLimit: x less a whole number
// k of quarter turns, then the quadrant k mod 4 picks and signs the result.
inline void SinCos(double x, double& sine, double& cosine) {
    const double shifted = x * TwoOverPi + RoundingShift;
    const double k = shifted - RoundingShift;
    const std::uint64_t quadrant = std::bit_cast<std::uint64_t>(shifted);
    const double r = ((x - k * HalfPiHigh) - k * HalfPiMiddle) - k * HalfPiLow;
    double s, c;
    SinCosNearZero(r, s, c);
    const bool odd = (quadrant & 1) != 0;
    const double sinPart = odd ? c : s;
    const double cosPart = odd ? s : c;
    sine = (quadrant & 2) != 0 ? -sinPart : sinPart;
    cosine = ((quadrant + 1) & 2) != 0 ? -cosPart : cosPart;
}

inline double Sin(double x) {
    double s, c;
    SinCos(x, s, c);
    return s;
}

// 2^u for |u| <= GridKernelExponentLimit: 2^k exactly times e^(f ln 2) for
// the nearest integer k and |f| <= 1/2.
inline double Exp2(double u) {
    const double shifted = u + RoundingShift;
    const double k = shifted - RoundingShift;
    const double g = (u - k) * Ln2;
    // |g| <= ln 2 / 2: the first term left out is below 1e-14 of the result.
    double p = InverseFactorial(11);
    p = p * g + InverseFactorial(10);
    p = p * g + InverseFactorial(9);
    p = p * g + InverseFactorial(8);
    p = p * g + InverseFactorial(7);
    p = p * g + InverseFactorial(6);
    p = p * g + InverseFactorial(5);
    p = p * g + InverseFactorial(4);
    p = p * g + InverseFactorial(3);
    p = p * g + InverseFactorial(2);
    p = p * g + 1.0;
    p = p * g + 1.0;
    const std::uint64_t exponent = (std::bit_cast<std::uint64_t>(shifted) + 1023) << 52;
    return p * std::bit_cast<double>(exponent);
}

// 1 for an argument beyond what the polynomials take; the flags of a run are
// or-ed together. A NaN goes through the polynomials and comes out NaN, as
// from the library.
inline unsigned Beyond(double argument, double limit) {
    return std::abs(argument) > limit ? 1u : 0u;
}

bool SinCosOf(const double* arguments, std::size_t count, double* sines, double* cosines) {
    unsigned beyond = 0;
    for (std::size_t i = 0; i < count; ++i) {
        beyond |= Beyond(arguments[i], GridKernelArgumentLimit);
        SinCos(arguments[i], sines[i], cosines[i]);
    }
    return !beyond;
}

// Each kernel copies its parameters first: read through a reference, they
// might alias the output as far as the compiler knows, and it would then fall
// back to the scalar loop at run time.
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

void SineCurveRowHeights(double amplitude, double sinRow, double cosRow, const double* sinColumns,
                         const double* cosColumns, std::size_t count, double* heights) {
    for (std::size_t i = 0; i < count; ++i)
        heights[i] = amplitude * (sinRow * cosColumns[i] + cosRow * sinColumns[i]);
}

bool RippleHeights(const GridVector* vertices, std::size_t count, const RippleRings& rings,
                   double* heights) {
    const RippleRings r = rings;
    // Multiplying by the reciprocal instead of dividing costs at most an ulp.
    const double perWavelength = 1 / r.Wavelength;
    const double phaseTerm = std::abs(r.Phase * RadiansPerCycle);
    unsigned beyond = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double dx = vertices[i].x - r.X;
        const double dz = vertices[i].z - r.Z;
        const double d = std::sqrt(dx * dx + dz * dz);
        const double argument = (d * perWavelength - r.Phase) * RadiansPerCycle;
        beyond |= Beyond(std::abs(d * perWavelength * RadiansPerCycle) + phaseTerm,
                         GridKernelArgumentLimit);
        heights[i] = r.Amplitude * Sin(argument) / (d * r.Falloff + 1);
    }
    return !beyond;
}

void BulgeHeights(const GridVector* vertices, std::size_t count, const BulgeHump& hump,
                  double* heights) {
    const BulgeHump b = hump;
    for (std::size_t i = 0; i < count; ++i) {
        const double dx = vertices[i].x - b.X;
        const double dz = vertices[i].z - b.Z;
        const double d = dx * dx + dz * dz + b.RadiusSquared;
        const double h = (b.Height / d) * b.RadiusSquared;
        heights[i] = d == 0 ? 0.0 : h;
    }
}

bool SpherePlaces(const GridVector* vertices, std::size_t count, const SphereWrap& wrap, double* xs,
                  double* ys, double* zs) {
    const SphereWrap s = wrap;
    unsigned beyond = 0;
    const double e = s.Enablement;
    for (std::size_t i = 0; i < count; ++i) {
        const double x = vertices[i].x;
        const double y = vertices[i].y;
        const double z = vertices[i].z;
        const double dx = x - s.X;
        const double dz = z - s.Z;
        const double d = std::sqrt(dz * dz + dx * dx);
        const double theta = d * s.Angle * DegreesToRadians * SphereCornerFactor;
        beyond |= Beyond(theta, GridKernelArgumentLimit);
        double sine, cosine;
        SinCos(theta, sine, cosine);
        const double f = 1 - y / s.Scale;
        const double across = sine * s.Radius * f;
        const double height = -(cosine * s.Radius * f);
        const double perDistance = 1 / d;
        const double movedX = dx * perDistance * across * e + (1 - e) * x;
        const double movedZ = dz * perDistance * across * e + (1 - e) * z;
        xs[i] = d != 0 ? movedX : x;
        zs[i] = d != 0 ? movedZ : z;
        ys[i] = (1 - e) * y + e * height;
    }
    return !beyond;
}

bool TwirlPlaces(const GridVector* vertices, std::size_t count, const TwirlTurn& turn, double* xs,
                 double* zs) {
    const TwirlTurn t = turn;
    unsigned beyond = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double dz = vertices[i].z - t.Z;
        const double dx = vertices[i].x - t.X;
        const double d = std::sqrt(dz * dz + dx * dx);
        // 0.5^u is 2^-u.
        const double exponent = -(t.Falloff * d);
        beyond |= Beyond(exponent, GridKernelExponentLimit);
        const double a = Exp2(exponent) * t.Angle * DegreesToRadians;
        // A rounding of the distance moves the angle by about
        // |a| (|exponent| ln 2 + 1) ulps.
        beyond |=
            Beyond(a, GridKernelArgumentLimit) | Beyond(a * exponent, GridKernelArgumentLimit);
        double s, c;
        SinCos(a, s, c);
        xs[i] = dx * c - dz * s + t.X;
        zs[i] = dx * s + dz * c + t.Z;
    }
    return !beyond;
}

void InnerRowNormals(const GridVector* before, const GridVector* row, const GridVector* after,
                     std::size_t count, GridVector* normals) {
    for (std::size_t u = 1; u + 1 < count; ++u) {
        const double ax = static_cast<double>(before[u].x) - after[u].x;
        const double ay = static_cast<double>(before[u].y) - after[u].y;
        const double az = static_cast<double>(before[u].z) - after[u].z;
        const double bx = static_cast<double>(row[u - 1].x) - row[u + 1].x;
        const double by = static_cast<double>(row[u - 1].y) - row[u + 1].y;
        const double bz = static_cast<double>(row[u - 1].z) - row[u + 1].z;
        normals[u].x = static_cast<float>(ay * bz - az * by);
        normals[u].y = static_cast<float>(az * bx - ax * bz);
        normals[u].z = static_cast<float>(ax * by - ay * bx);
    }
}

// Adding one to a coordinate's exponent field carries into the top bit only
// where the field is all ones, for a NaN or an infinity: no branch and no
// compare, so the loop is as wide as the instruction set.
bool AnyNotFinite(const GridVector* vectors, std::size_t count) {
    constexpr std::uint32_t exponent = 0x7F800000u;
    constexpr std::uint32_t exponentOne = 0x00800000u;
    std::uint32_t carried = 0;
    for (std::size_t i = 0; i < count; ++i)
        carried |= ((std::bit_cast<std::uint32_t>(vectors[i].x) & exponent) + exponentOne) |
                   ((std::bit_cast<std::uint32_t>(vectors[i].y) & exponent) + exponentOne) |
                   ((std::bit_cast<std::uint32_t>(vectors[i].z) & exponent) + exponentOne);
    return (carried & 0x80000000u) != 0;
}

} // namespace

extern const GridKernelSet GRID_KERNEL_SET;
const GridKernelSet GRID_KERNEL_SET{
    .Name = GRID_KERNEL_SET_NAME,
    .SinCos = SinCosOf,
    .SineCurveHeights = SineCurveHeights,
    .SineCurveRowHeights = SineCurveRowHeights,
    .RippleHeights = RippleHeights,
    .BulgeHeights = BulgeHeights,
    .SpherePlaces = SpherePlaces,
    .TwirlPlaces = TwirlPlaces,
    .InnerRowNormals = InnerRowNormals,
    .AnyNotFinite = AnyNotFinite,
};
