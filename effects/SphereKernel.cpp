// The Sphere's kernel (SphereFormula.h), compiled once per instruction set.
#include "effects/SphereFormula.h"

#include "scene/KernelMath.h"
#include "scene/KernelSet.h"

// The kernel copies its parameters first: read through a reference, they
// might alias the output as far as the compiler knows, and it would then fall
// back to the scalar loop at run time.
template <typename Set>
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

template bool SpherePlaces<ThisKernelSet>(const GridVector*, std::size_t, const SphereWrap&,
                                          double*, double*, double*);
