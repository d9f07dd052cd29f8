// Which code the deformation pass runs: the plain formulas, vertex by vertex
// as written, or the kernels that compute the same within a stated bound.
#pragma once

enum class DeformationPath {
    // The reference: every effect's formula per vertex with the library's
    // sine, and the normals summed term by term, direction by direction.
    PlainFormulas,
    // The vectorised kernels, the split-phase Sine Curve and the normals in
    // one pass in memory order (GridKernels.h states how close they are).
    Kernels,
};
// The path every deformation pass takes; the kernels by default.
extern DeformationPath ActiveDeformationPath;
