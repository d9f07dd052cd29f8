// The kernels every effect shares (GridKernels.h), compiled once per
// instruction set (ThisKernelSet). The loops are written so that the compiler
// vectorises them: no calls, no early exits, selections instead of branches.
#include "scene/GridKernels.h"

#include "scene/KernelMath.h"
#include "scene/KernelSet.h"

#include <bit>
#include <cstdint>

namespace {

bool SinCosOf(const double* arguments, std::size_t count, double* sines, double* cosines) {
    unsigned beyond = 0;
    for (std::size_t i = 0; i < count; ++i) {
        beyond |= Beyond(arguments[i], GridKernelArgumentLimit);
        SinCos(arguments[i], sines[i], cosines[i]);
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

template <typename Set> const GridKernelSet& SharedGridKernels() {
    static constexpr GridKernelSet kernels{
        .Name = Set::Name,
        .Index = Set::Index,
        .SinCos = SinCosOf,
        .InnerRowNormals = InnerRowNormals,
        .AnyNotFinite = AnyNotFinite,
    };
    return kernels;
}
template const GridKernelSet& SharedGridKernels<ThisKernelSet>();
