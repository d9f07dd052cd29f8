/*
 * Replaces the x, y and z of a surface's vertices with places computed from six parameters, rather
 * than adding a height as a wave does. Apply steps the base work, gathers WorkingValues into one
 * wrap, and then moves the vertices either one by one with the plain formula or in runs with a
 * kernel. Both ways store through the same finite check, and a run the kernel declines goes back
 * to the plain formula.
 */
#include "effects/SphereEffect.h"

#include "effects/SphereFormula.h"

#include "resources/SpherePageTemplate.h"
#include "scene/DeformationPath.h"
#include "scene/Presets.h"

namespace {

bool AllFinite(const GridVector& v) {
    return IsFiniteValue(v.x) && IsFiniteValue(v.y) && IsFiniteValue(v.z);
}

} // namespace

SphereEffect::SphereEffect() {
    // The arrays come before the defaults, which index into them; X, Z and any later parameter
    // without a default here keep what CreateValueArrays gave them.
    PageTemplateId = spherepage::TemplateId;
    CreateValueArrays(SphereParameterCount);
    CurrentValues[SphereY] = 1;
    CurrentValues[SphereRadius] = 1;
    CurrentValues[SphereAngle] = 180;
    CurrentValues[SphereEnablement] = 1;
    BeginTransition(CurrentPresetId);
}

const char* SphereEffect::ParameterName(std::uint8_t index) const {
    switch (index) {
    case SphereX:
        return "X Position";
    case SphereY:
        return "Y Position";
    case SphereZ:
        return "Z position";
    case SphereRadius:
        return "Radius";
    case SphereAngle:
        return "Angle";
    case SphereEnablement:
        return "Enablement";
    // Index 255 asks for the effect's own name; any other index past the parameters gives null,
    // which callers must expect.
    case 255:
        return "Sphere";
    default:
        return nullptr;
    }
}

int SphereEffect::Apply(Surface& surface) {
    Effect::Apply(surface);
    const std::vector<double>& values = WorkingValues;
    const SphereWrap wrap{values[SphereX],      values[SphereY],     values[SphereZ],
                          values[SphereRadius], values[SphereAngle], values[SphereEnablement]};
    // Y Position 0 (the middle of its trackbar) would divide every height by
    // zero: the surface stays as it came, as for Angle or Radius 0.
    if (wrap.Angle == 0 || wrap.Radius == 0 || wrap.Scale == 0)
        return 0;

    // A place beyond the range of a float leaves the vertex where it was.
    auto place = [](GridVector& vertex, double x, double y, double z) {
        // Narrowing comes before the check: 1e39 is finite as a double but past a float's largest
        // value, about 3.4e38. One bad coordinate rejects all three, so a vertex never mixes old
        // and new.
        const GridVector moved{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
        if (AllFinite(moved))
            vertex = moved;
    };
    if (ActiveDeformationPath == DeformationPath::PlainFormulas) {
        for (GridVector& vertex : surface.Vertices) {
            const GridPlace moved = SpherePlaceOf(wrap, vertex.x, vertex.y, vertex.z);
            place(vertex, moved.x, moved.y, moved.z);
        }
        return 1;
    }
    const auto kernel = SpherePlacesOf(ActiveGridKernels());
    double xs[GridKernelChunk];
    double ys[GridKernelChunk];
    double zs[GridKernelChunk];
    GridVector* vertices = surface.Vertices.data();
    const std::size_t total = surface.Vertices.size();
    for (std::size_t start = 0; start < total; start += GridKernelChunk) {
        // The last run may be short: 2.5 chunks of vertices give two full runs and one of half a
        // chunk.
        const std::size_t count = std::min(GridKernelChunk, total - start);
        GridVector* run = vertices + start;
        if (kernel(run, count, wrap, xs, ys, zs)) {
            for (std::size_t i = 0; i < count; ++i)
                place(run[i], xs[i], ys[i], zs[i]);
            continue;
        }
        // The kernel's answer is false, so xs, ys and zs are ignored and the whole run is computed
        // again from its unmoved vertices.
        for (std::size_t i = 0; i < count; ++i) {
            const GridPlace moved = SpherePlaceOf(wrap, run[i].x, run[i].y, run[i].z);
            place(run[i], moved.x, moved.y, moved.z);
        }
    }
    return 1;
}
