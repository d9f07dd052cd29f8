// The sines, cosines and powers of 2 of the kernels (GridKernels.h), as
// polynomials the compiler vectorises: no calls, no early exits, selections
// instead of branches. Every kernel source includes this header, so the
// functions are compiled with each instruction set's kernels; they have
// internal linkage so that no set's copy can stand in for another's.
#pragma once

#include "scene/GridKernels.h"

#include <bit>
#include <cmath>
#include <cstdint>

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

} // namespace
