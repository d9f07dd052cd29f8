// The base of every effect: deforms the grid of the surface that owns it once
// per frame and owns the modifiers that animate its parameters.
#pragma once

#include "scene/GridKernels.h"
#include "scene/ParameterSet.h"
#include "scene/SceneObject.h"
#include "scene/Surface.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

class Modifier;

// How an effect's value joins the vertex height.
enum SurfaceMethod : std::uint8_t {
    MethodDisabled = 0,
    MethodAddition = 1,
    MethodMultiplication = 2,
    MethodMaximum = 3,
    MethodMinimum = 4,
};
inline constexpr int SurfaceMethodCount = 5;
// The texts of the Method list, by value.
extern const char* const SurfaceMethodNames[SurfaceMethodCount];

// The new height of a vertex at height y given the effect's value v, worked
// out in double precision and rounded once. Disabled (and any unknown method)
// leaves y. Inline, so that a loop over vertices with a known method keeps
// only its own case.
inline float CombineHeight(std::uint8_t method, float y, double v) {
    const double height = y;
    switch (method) {
    case MethodAddition:
        return static_cast<float>(height + v);
    case MethodMultiplication:
        return static_cast<float>(height * v);
    case MethodMaximum:
        return height >= v ? y : static_cast<float>(v);
    case MethodMinimum:
        return height > v ? static_cast<float>(v) : y;
    default:
        return y;
    }
}

// False for a NaN or an infinity. The exponent bits are compared rather than
// asking std::isfinite, which the compiler may fold to true under fast-math
// flags; these tests guard the grid in the effects' inner loops.
inline bool IsFiniteValue(double v) {
    constexpr std::uint64_t exponent = 0x7FF0000000000000u;
    return (std::bit_cast<std::uint64_t>(v) & exponent) != exponent;
}
inline bool IsFiniteValue(float v) {
    constexpr std::uint32_t exponent = 0x7F800000u;
    return (std::bit_cast<std::uint32_t>(v) & exponent) != exponent;
}

// True for 0 and for magnitudes below the smallest normal double, by which a
// division overflows: a wavelength so short makes no wave.
inline bool TooSmallToDivideBy(double v) {
    return !(std::abs(v) >= std::numeric_limits<double>::min());
}

// CombineHeight for a finite y that never answers a NaN or an infinity: a
// value that is not finite counts as 0, and so does one whose combination
// leaves the range of a float.
inline float CombineFiniteHeight(std::uint8_t method, float y, double v) {
    if (!IsFiniteValue(v))
        v = 0;
    const float combined = CombineHeight(method, y, v);
    return IsFiniteValue(combined) ? combined : CombineHeight(method, y, 0.0);
}

// Joins count values with the heights of as many vertices by
// CombineFiniteHeight, one loop per method.
template <std::uint8_t Method>
void CombineFiniteHeightsBy(GridVector* vertices, std::size_t count, const double* values) {
    for (std::size_t i = 0; i < count; ++i)
        vertices[i].y = CombineFiniteHeight(Method, vertices[i].y, values[i]);
}
inline void CombineFiniteHeights(std::uint8_t method, GridVector* vertices, std::size_t count,
                                 const double* values) {
    switch (method) {
    case MethodAddition:
        return CombineFiniteHeightsBy<MethodAddition>(vertices, count, values);
    case MethodMultiplication:
        return CombineFiniteHeightsBy<MethodMultiplication>(vertices, count, values);
    case MethodMaximum:
        return CombineFiniteHeightsBy<MethodMaximum>(vertices, count, values);
    case MethodMinimum:
        return CombineFiniteHeightsBy<MethodMinimum>(vertices, count, values);
    default:
        return;
    }
}

class Effect : public SceneObject, public ParameterSet {
  public:
    // Destroys every modifier in list order. The caller has already unlinked
    // the effect from its surface.
    ~Effect() override;

    // An item under the surface's item with ParameterName(255), the modifiers'
    // items below it, newest first. Answers 1.
    int AddToTree(platform::WindowHandle tree, platform::TreeItem parentItem) override;

    // The per-frame work. This base part steps a running transition (and
    // refreshes the page), copies CurrentValues into WorkingValues and applies
    // the modifiers in list order; every kind calls it first, then deforms.
    virtual int Apply(Surface& surface);

    // The operation on the effect itself, then on each modifier in list order.
    int StorePreset(std::int32_t presetId) override;
    int DeletePreset(std::int32_t presetId) override;
    int BeginTransition(std::int32_t presetId) override;

    // Appends at the end of Modifiers. Answers 1.
    int AddModifier(Modifier* modifier);
    // Appends them all in their order, walking Modifiers once (a scene being
    // read adds thousands at a time). The effect owns them then. Answers 1.
    int AddModifiers(const std::vector<Modifier*>& modifiers);
    // Unlinks without destroying; 1 when it was in the list, else 0.
    int RemoveModifier(Modifier* modifier);

    // The following effect in the owning surface's Effects list.
    Effect* Next = nullptr;
    // Applied in list order; owned.
    Modifier* Modifiers = nullptr;

  protected:
    Effect() = default;

    // For the kinds with a Method: combines valueAt(x, z) of every vertex
    // with its height by CombineFiniteHeight, so the grid stays finite.
    // Disabled leaves the vertices alone.
    template <typename ValueAt>
    void CombineWithVertices(Surface& surface, std::uint8_t method, ValueAt&& valueAt) {
        if (method == MethodDisabled)
            return;
        for (GridVector& vertex : surface.Vertices)
            vertex.y = CombineFiniteHeight(method, vertex.y, valueAt(vertex.x, vertex.z));
    }

    // The same with a kernel: kernelRun(vertices, count, values) fills the
    // values of a run of at most GridKernelChunk vertices, or answers false
    // when the run needs valueAt(x, z), the plain formula.
    template <typename KernelRun, typename ValueAt>
    void CombineKernelHeights(Surface& surface, std::uint8_t method, KernelRun&& kernelRun,
                              ValueAt&& valueAt) {
        if (method == MethodDisabled)
            return;
        double values[GridKernelChunk];
        GridVector* vertices = surface.Vertices.data();
        const std::size_t total = surface.Vertices.size();
        for (std::size_t start = 0; start < total; start += GridKernelChunk) {
            const std::size_t count = std::min(GridKernelChunk, total - start);
            GridVector* run = vertices + start;
            if (!kernelRun(run, count, values)) {
                for (std::size_t i = 0; i < count; ++i)
                    values[i] = valueAt(run[i].x, run[i].z);
            }
            CombineFiniteHeights(method, run, count, values);
        }
    }
};
