// The Ripple's kernel (RippleFormula.h), compiled once per instruction set.
#include "effects/RippleFormula.h"

#include "scene/KernelMath.h"
#include "scene/KernelSet.h"

// The kernel copies its parameters first: read through a reference, they
// might alias the output as far as the compiler knows, and it would then fall
// back to the scalar loop at run time.
template <typename Set>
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

template bool RippleHeights<ThisKernelSet>(const GridVector*, std::size_t, const RippleRings&,
                                           double*);
