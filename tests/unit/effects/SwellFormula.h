// A kind of effect the program does not have, made the way every kind with a
// kernel is: its frame's parameters and plain formula here, its kernel in
// SwellKernel.cpp (compiled for every instruction set by vondrel_kernel_sets)
// and its Effect in SwellEffect.h, with nothing of its own in scene/.
#pragma once

#include "scene/GridKernels.h"

#include <cmath>
#include <cstddef>

namespace effecttest {

struct SwellWaves {
    double Amplitude, Frequency;
};

// The height at the vertex (x, z): a wave along x times one along z.
inline double SwellHeightAt(const SwellWaves& w, double x, double z) {
    return w.Amplitude * std::sin(w.Frequency * x) * std::cos(w.Frequency * z);
}

// The heights of count <= GridKernelChunk vertices, or false where the run
// needs SwellHeightAt.
template <typename Set>
bool SwellHeights(const GridVector* vertices, std::size_t count, const SwellWaves& waves,
                  double* heights);

inline auto SwellHeightsOf(const GridKernelSet& set) {
    return KernelOfSet(set, [](auto s) { return &SwellHeights<decltype(s)>; });
}

// Which compile of the kernel ran last, so a test can tell that the active
// set's ran, built with that set's instructions; only the tests keep this.
struct SwellKernelRun {
    const char* Set = nullptr;
    bool WithAvx2 = false;
};
inline SwellKernelRun LastSwellKernelRun;

} // namespace effecttest
