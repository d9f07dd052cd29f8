// The inner loops of the deformation pass. Every effect's formula is there
// twice, in the effect's own files: as the plain per-vertex function (the
// reference, which the plain deformation path runs), and as a kernel over a
// run of vertices that the compiler vectorises. What the effects share is
// here: the sines and cosines of a run, the normals of a grid row, the screen
// for values that are not finite, and the choice of instruction set.
//
// Each kernel source is compiled once per instruction set (vondrel_kernel_sets
// in cmake/Layers.cmake): for x86-64-v3 (AVX2 and FMA, four doubles a step)
// and for the baseline. A kernel is a function template over the set's tag
// type, instantiated by the compile of its source for that set
// (scene/KernelSet.h); the set is chosen once at run time from what the
// processor offers, and every kernel follows it. The kernels take their
// sines, cosines and powers of 2 from polynomials of their own
// (scene/KernelMath.h; the library's are calls that do not vectorise), which
// hold to about 2 units in the last place far beyond GridKernelArgumentLimit.
// A kernel answers false for a run where an argument, or the terms it is the
// sum of, exceed that limit (or are infinite): a rounding there could move a
// sine by more than the bound, and the caller computes the run with the plain
// functions instead.
//
// The bound: every value a kernel computes, before it is rounded to float,
// differs from the plain function's by at most 1e-9 of the magnitude of the
// terms that make it up (for a height, the amplitude over the damping; for a
// place, the distances that are turned or blended), so the stored floats are
// equal or one unit in the last place apart. The NaN guards of the effects
// are not in the kernels: they are tests of the frame's parameters before a
// kernel runs, and exponent-bit tests of its results after (Effect.h).
#pragma once

#include "scene/Surface.h"

#include <cstddef>

// The most vertices one kernel call takes (its scratch lives on the stack).
inline constexpr std::size_t GridKernelChunk = 512;
// Beyond this magnitude of a sine's argument, or of its terms, a run takes
// the plain functions.
inline constexpr double GridKernelArgumentLimit = 1.0e5;
// Beyond this magnitude a power of 2 is taken from the library.
inline constexpr double GridKernelExponentLimit = 1000.0;

// A vertex's new place, in double, as the plain formula of an effect that
// moves vertices answers it.
struct GridPlace {
    double x, y, z;
};

// The instruction sets, a tag type each; Index is the set's place among those
// the build compiles.
struct BaselineKernelSet {
    static constexpr const char* Name = "baseline";
    static constexpr int Index = 0;
};
#if defined(VONDREL_X86_64_V3_KERNELS)
struct X86_64V3KernelSet {
    static constexpr const char* Name = "x86-64-v3";
    static constexpr int Index = 1;
};
#endif

// Calls visit(Set{}) for each set this build compiles, the baseline first.
template <typename Visit> constexpr void ForEachKernelSet(Visit&& visit) {
    visit(BaselineKernelSet{});
#if defined(VONDREL_X86_64_V3_KERNELS)
    visit(X86_64V3KernelSet{});
#endif
}

// The kernels every effect shares, in one instruction set. Each takes any
// count and writes doubles, which the caller then rounds, guards and stores;
// SinCos answers false when the run needs the library (what it wrote is then
// to be ignored).
struct GridKernelSet {
    const char* Name;
    int Index;
    // The sine and cosine of each argument.
    bool (*SinCos)(const double* arguments, std::size_t count, double* sines, double* cosines);
    // The normals of the inner vertices 1 to count - 2 of a row, from the
    // rows before and after it: the sum of the four neighbour terms is one
    // cross product, (before - after) x (left - right), worked out in double
    // and rounded once.
    void (*InnerRowNormals)(const GridVector* before, const GridVector* row,
                            const GridVector* after, std::size_t count, GridVector* normals);
    // Whether any coordinate of the count vectors is a NaN or an infinity.
    bool (*AnyNotFinite)(const GridVector* vectors, std::size_t count);
};

// The shared kernels of the set Set (GridKernels.cpp, one compile per set).
template <typename Set> const GridKernelSet& SharedGridKernels();

// The set the deformation pass uses: x86-64-v3 where the processor has it.
const GridKernelSet& ActiveGridKernels();
// Every set this processor can run, the baseline first; for tests and
// benchmarks, which may make any of them the active one, for the shared
// kernels and every effect's together.
int AvailableGridKernelCount();
const GridKernelSet& AvailableGridKernels(int index);
void UseGridKernels(const GridKernelSet& kernels);

// An effect's own kernel in the instruction set of kernels: pick(Set{}) for
// that set's tag, as in
//   KernelOfSet(ActiveGridKernels(), [](auto set) { return &BulgeHeights<decltype(set)>; })
template <typename Pick> auto KernelOfSet(const GridKernelSet& kernels, Pick&& pick) {
    auto chosen = pick(BaselineKernelSet{});
    ForEachKernelSet([&](auto set) {
        if (kernels.Index == decltype(set)::Index)
            chosen = pick(set);
    });
    return chosen;
}
