// The Bulge's kernel (BulgeFormula.h), compiled once per instruction set.
#include "effects/BulgeFormula.h"

#include "scene/KernelSet.h"

// The kernel copies its parameters first: read through a reference, they
// might alias the output as far as the compiler knows, and it would then fall
// back to the scalar loop at run time.
template <typename Set>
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

template void BulgeHeights<ThisKernelSet>(const GridVector*, std::size_t, const BulgeHump&,
                                          double*);
