// The Swell's kernel (SwellFormula.h), compiled once per instruction set.
#include "SwellFormula.h"

#include "scene/KernelMath.h"
#include "scene/KernelSet.h"

namespace effecttest {

// Fills heights with SwellHeightAt's formula, vertex by vertex, and returns false if an argument
// of the run went beyond GridKernelArgumentLimit, so that the caller takes the plain formula for
// that run.
template <typename Set>
bool SwellHeights(const GridVector* vertices, std::size_t count, const SwellWaves& waves,
                  double* heights) {
#if defined(__AVX2__)
    LastSwellKernelRun = {Set::Name, true};
#else
    LastSwellKernelRun = {Set::Name, false};
#endif
    const SwellWaves w = waves;
    unsigned beyond = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double alongX = w.Frequency * vertices[i].x;
        const double alongZ = w.Frequency * vertices[i].z;
        // Ored together without leaving the loop: one argument beyond the limit fails the whole
        // run, though all its heights are still written.
        beyond |= Beyond(alongX, GridKernelArgumentLimit) | Beyond(alongZ, GridKernelArgumentLimit);
        double sinX, cosX, sinZ, cosZ;
        SinCos(alongX, sinX, cosX);
        SinCos(alongZ, sinZ, cosZ);
        heights[i] = w.Amplitude * sinX * cosZ;
    }
    return !beyond;
}

template bool SwellHeights<ThisKernelSet>(const GridVector*, std::size_t, const SwellWaves&,
                                          double*);

} // namespace effecttest
