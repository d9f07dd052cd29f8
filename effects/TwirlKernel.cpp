// The Twirl's kernel (TwirlFormula.h), compiled once per instruction set.
#include "effects/TwirlFormula.h"

#include "scene/KernelMath.h"
#include "scene/KernelSet.h"

// The kernel copies its parameters first: read through a reference, they
// might alias the output as far as the compiler knows, and it would then fall
// back to the scalar loop at run time.
template <typename Set>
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

template bool TwirlPlaces<ThisKernelSet>(const GridVector*, std::size_t, const TwirlTurn&, double*,
                                         double*);
