/*
 * Keeps surfaces in a linked list from SurfaceList, each owning a linked list of effects, and
 * turns each surface into a deformed grid with normals. DeformSurface brings the arrays to the
 * wanted level, lays the vertices flat, applies the effects in list order and works out the
 * normals from the result. Tree items, presets and transitions walk the same effect list. The
 * vertex arrays share one layout, vertex (i, j) at i + j * (n + 1) with n the DetailLevel, so a
 * new level means rebuilding them together.
 */
#include "scene/Surface.h"

#include "platform/Check.h"
#include "platform/Controls.h"
#include "platform/Window.h"
#include "resources/SurfacePageTemplate.h"
#include "scene/DeformationPath.h"
#include "scene/Effect.h"
#include "scene/GridKernels.h"
#include "scene/Modifier.h"
#include "scene/Presets.h"
#include "scene/SurfaceDrawing.h"
#include "scene/SurfacePage.h"
#include "textures/MemoryBudget.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>

Surface::Surface() : Surface(nullptr) {}

// Appends the surface to SurfaceList. Giving the current last surface starts the walk at its Next,
// so making many in a row need not cross the whole list each time. A surface that is not in the
// list must not be given: the new one would hang from it, out of reach of SurfaceList.
Surface::Surface(Surface* last) {
    platform::AssertUiThread("creating a surface");
    // The budget's checks count the grids from now on.
    CountGridMemoryWith(SurfaceGridMemory);
    PageTemplateId = surfacepage::TemplateId;
    CreateValueArrays(SurfaceParameterCount);
    CurrentValues[SurfaceAngleA] = 30.0;
    Surface** link = last ? &last->Next : &SurfaceList;
    while (*link)
        link = &(*link)->Next;
    *link = this;
    BeginTransition(CurrentPresetId);
}

// Unlinks the surface before deleting its effects, so a search from SurfaceList no longer meets it
// while they are being destroyed.
Surface::~Surface() {
    platform::AssertUiThread("destroying a surface");
    for (Surface** link = &SurfaceList; *link; link = &(*link)->Next) {
        if (*link == this) {
            *link = Next;
            break;
        }
    }
    while (Effects) {
        // Next is read first because the effect's memory is gone after the delete.
        Effect* next = Effects->Next;
        delete static_cast<ParameterSet*>(Effects);
        Effects = next;
    }
}

namespace {

// Effects are listed in list order: the one met first goes first.
int CompareEffectItems(platform::LParam first, platform::LParam second,
                       platform::LParam sortParam) {
    const auto* surface = reinterpret_cast<const Surface*>(sortParam);
    // Whichever datum the walk meets first decides: with effects A, B, C, comparing C with B meets
    // B first and returns 1, so B goes before C.
    for (const Effect* effect = surface->Effects; effect; effect = effect->Next) {
        // TreeDatumOf takes the SceneObject view, the same pointer value the tree stores; an
        // Effect address cast directly could differ.
        const platform::LParam datum = TreeDatumOf(effect);
        if (datum == first)
            return -1;
        if (datum == second)
            return 1;
    }
    return 0;
}

} // namespace

int Surface::AddToTree(platform::WindowHandle tree, platform::TreeItem parentItem) {
    const platform::TreeItem item = FindOrInsertTreeItem(tree, parentItem, "Surface");
    int children = 0;
    // Each effect's return value goes into the child count, as the 1 returned below does for this
    // surface's caller.
    for (Effect* effect = Effects; effect; effect = effect->Next)
        children += effect->AddToTree(tree, item);
    platform::TreeSetChildCount(tree, item, children);
    // FindOrInsertTreeItem leaves a found item where it is and inserts new ones last, so after
    // MoveEffectUp or MoveEffectDown this sort is what brings the items back into list order.
    platform::TreeSortChildren(tree, item, CompareEffectItems,
                               reinterpret_cast<platform::LParam>(this));
    platform::InvalidateWindow(tree, true);
    return 1;
}

platform::LResult Surface::PageProc(platform::WindowHandle page, platform::Message message,
                                    platform::WParam wParam, platform::LParam lParam) {
    return SurfacePageProc(*this, page, message, wParam, lParam);
}

int Surface::StorePreset(std::int32_t presetId) {
    ParameterSet::StorePreset(presetId);
    for (Effect* effect = Effects; effect; effect = effect->Next)
        effect->StorePreset(presetId);
    return 1;
}

int Surface::DeletePreset(std::int32_t presetId) {
    ParameterSet::DeletePreset(presetId);
    for (Effect* effect = Effects; effect; effect = effect->Next)
        effect->DeletePreset(presetId);
    return 1;
}

int Surface::BeginTransition(std::int32_t presetId) {
    ParameterSet::BeginTransition(presetId);
    for (Effect* effect = Effects; effect; effect = effect->Next)
        effect->BeginTransition(presetId);
    return 1;
}

// Caps only the level that gets built; RequestedDetailLevel keeps the number asked for.
std::uint16_t Surface::GridDetailLevel() const {
    return std::min(RequestedDetailLevel, MaxGridDetailLevel);
}

// Swapping with an empty temporary gives the memory back at once, where clear() would keep the
// capacity.
void Surface::ReleaseGrid() {
    std::vector<GridCoord>().swap(GridCoords);
    std::vector<GridVector>().swap(Vertices);
    std::vector<GridVector>().swap(Normals);
    std::vector<GridVector>().swap(DrawnNormals);
    std::vector<std::uint32_t>().swap(ColumnStripIndices);
    std::vector<std::uint32_t>().swap(RowStripIndices);
}

// When memory runs out, the arrays are left empty and the exception goes on to the caller, with
// DetailLevel already at the new value. DeformSurface therefore compares the array size as well as
// the level.
void Surface::RebuildGrid() {
    DetailLevel = GridDetailLevel();
    const int n = DetailLevel;
    const std::size_t count = static_cast<std::size_t>(n + 1) * static_cast<std::size_t>(n + 1);
    // Release the old arrays before taking the new ones.
    ReleaseGrid();
    try {
        GridCoords.resize(count);
        Vertices.resize(count);
        Normals.resize(count);
        DrawnNormals.resize(count);
    } catch (const std::bad_alloc&) {
        ReleaseGrid();
        throw;
    }
    // Coordinates run from -1 to 1: with n = 4, i = 1 gives 2.0 * 1 / 4 - 1 = -0.5. The 2.0 keeps
    // the division out of integers.
    for (int j = 0; j <= n; ++j) {
        for (int i = 0; i <= n; ++i) {
            GridCoord& coord = GridCoords[static_cast<std::size_t>(i + j * (n + 1))];
            // A one-vertex grid (N = 0) is never drawn; it sits at the centre
            // instead of dividing by zero.
            coord.x = n == 0 ? 0.0f : static_cast<float>(2.0 * i / n - 1.0);
            coord.z = n == 0 ? 0.0f : static_cast<float>(2.0 * j / n - 1.0);
        }
    }

    // Index lists for the vertex-array drawing: strip line by line.
    const std::size_t stripLength = 2 * static_cast<std::size_t>(n + 1);
    // Each list holds n strips of 2 * (n + 1) indices, 12 for n = 2. Reserving them here means the
    // push_back calls below never allocate, so no allocation can fail outside this block.
    try {
        ColumnStripIndices.reserve(static_cast<std::size_t>(n) * stripLength);
        RowStripIndices.reserve(static_cast<std::size_t>(n) * stripLength);
    } catch (const std::bad_alloc&) {
        ReleaseGrid();
        throw;
    }
    for (int line = 0; line < n; ++line) {
        for (int t = 0; t < static_cast<int>(stripLength); ++t) {
            auto [ci, cj] = StripVertex(true, line, t, n);
            ColumnStripIndices.push_back(static_cast<std::uint32_t>(ci + cj * (n + 1)));
            auto [ri, rj] = StripVertex(false, line, t, n);
            RowStripIndices.push_back(static_cast<std::uint32_t>(ri + rj * (n + 1)));
        }
    }
}

// Tries the wanted level, then the level built before, then 0. True means some grid exists,
// perhaps a smaller one than asked for, and the pass can go on; false means even level 0 could not
// be allocated.
bool Surface::RebuildGridOrFallBack() {
    // Read before RebuildGrid, which overwrites DetailLevel before it allocates. With empty arrays
    // nothing was built, whatever DetailLevel says.
    const std::uint16_t built = GridCoords.empty() ? 0 : DetailLevel;
    try {
        RebuildGrid();
        return true;
    } catch (const std::bad_alloc&) {
    }
    // The field and the file then show the level the grid has, so the next
    // pass does not try again.
    bool rebuilt = false;
    for (const std::uint16_t fallBack : {built, std::uint16_t{0}}) {
        // RebuildGrid takes its level from this field, so it must be set before each attempt.
        RequestedDetailLevel = fallBack;
        try {
            RebuildGrid();
            rebuilt = true;
            break;
        } catch (const std::bad_alloc&) {
        }
    }
    ShowSurfaceDetailLevel(*this);
    ShowMemoryAllocationFailed();
    return rebuilt;
}

void Surface::DeformSurface() {
    platform::AssertUiThread("deforming a surface");
    const std::uint16_t wanted = GridDetailLevel();
    const std::size_t wantedCount =
        static_cast<std::size_t>(wanted + 1) * static_cast<std::size_t>(wanted + 1);
    // A surface asked for level 0 before its first pass has no arrays yet.
    if ((DetailLevel != wanted || GridCoords.size() != wantedCount) && !RebuildGridOrFallBack())
        return;

    // Every pass starts again from the flat grid, so the last pass's deformation does not add up
    // into this one.
    for (std::size_t k = 0; k < Vertices.size(); ++k)
        Vertices[k] = GridVector{GridCoords[k].x, 0.0f, GridCoords[k].z};

    for (Effect* effect = Effects; effect; effect = effect->Next)
        effect->Apply(*this);

    // Must follow the last effect, because the normals come from the final vertex positions.
    ComputeNormals();
}

namespace {

// The neighbour directions (c, d) of the normal sum, in the order they add.
constexpr int NormalDirections[4][2] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};

// Adds the term of direction (c, d) at vertex V, with M its neighbour
// (u + c, v) and L its neighbour (u, v + d): c d (A x B), A = V - L,
// B = V - M, in float as the grid is.
void AddNormalTerm(GridVector& normal, const GridVector& V, const GridVector& M,
                   const GridVector& L, float sign) {
    // On a flat grid with step h, direction (1, 1) gives A = (0, 0, -h) and B = (-h, 0, 0), so y
    // gains h * h. For (1, -1) A.z is h and the product is -h * h, which the sign turns positive;
    // without it the two terms would cancel.
    const GridVector A{V.x - L.x, V.y - L.y, V.z - L.z};
    const GridVector B{V.x - M.x, V.y - M.y, V.z - M.z};
    normal.x += sign * (A.y * B.z - A.z * B.y);
    normal.y += sign * (A.z * B.x - A.x * B.z);
    normal.z += sign * (A.x * B.y - A.y * B.x);
}

// The normal sum of vertex (u, v) worked out in double, where no product of
// differences of floats overflows, scaled to length 1 (GL normalises anyway).
// A sum of length 0 gives the flat grid's direction.
GridVector UnitNormalInDouble(const std::vector<GridVector>& vertices, int n, int u, int v) {
    const auto at = [&](int i, int j) -> const GridVector& {
        return vertices[static_cast<std::size_t>(i + j * (n + 1))];
    };
    double x = 0, y = 0, z = 0;
    for (const auto& direction : NormalDirections) {
        const int c = direction[0];
        const int d = direction[1];
        if (u + c < 0 || u + c > n || v + d < 0 || v + d > n)
            continue;
        const GridVector& V = at(u, v);
        const GridVector& M = at(u + c, v);
        const GridVector& L = at(u, v + d);
        // Widening one operand makes the subtraction itself run in double, so the difference
        // cannot overflow float.
        const double ax = double{V.x} - L.x, ay = double{V.y} - L.y, az = double{V.z} - L.z;
        const double bx = double{V.x} - M.x, by = double{V.y} - M.y, bz = double{V.z} - M.z;
        const double sign = c * d;
        x += sign * (ay * bz - az * by);
        y += sign * (az * bx - ax * bz);
        z += sign * (ax * by - ay * bx);
    }
    const double length = std::sqrt(x * x + y * y + z * z);
    // The negated comparison also catches NaN, which a vertex that is not finite can cause.
    if (!(length > 0) || !IsFiniteValue(length))
        return GridVector{0.0f, 1.0f, 0.0f};
    return GridVector{static_cast<float>(x / length), static_cast<float>(y / length),
                      static_cast<float>(z / length)};
}

} // namespace

void Surface::ComputeNormals() {
    if (ActiveDeformationPath == DeformationPath::PlainFormulas)
        ComputeNormalsTermByTerm();
    else
        ComputeNormalsInOnePass();
    // Needed after either path: a float product overflows above about 3.4e38, which differences of
    // 2e19 already reach with 4e38.
    ReplaceOverflowedNormals();
}

void Surface::ReplaceOverflowedNormals() {
    // Overflow is rare: one vectorised screen of the array is all a frame
    // without it pays.
    if (!ActiveGridKernels().AnyNotFinite(Normals.data(), Normals.size()))
        return;
    const int n = DetailLevel;
    for (int v = 0; v <= n; ++v) {
        for (int u = 0; u <= n; ++u) {
            GridVector& normal = Normals[static_cast<std::size_t>(u + v * (n + 1))];
            // One bad component replaces the whole normal, since the other two no longer give a
            // direction without it.
            if (!IsFiniteValue(normal.x) || !IsFiniteValue(normal.y) || !IsFiniteValue(normal.z))
                normal = UnitNormalInDouble(Vertices, n, u, v);
        }
    }
}

void Surface::ComputeNormalsTermByTerm() {
    const int n = DetailLevel;
    std::fill(Normals.begin(), Normals.end(), GridVector{});
    const int stride = n + 1;
    // With the directions outermost, each vertex still receives its terms in table order. The
    // border sums in ComputeNormalsInOnePass use the same order, which matters because float
    // addition rounds differently in another order.
    for (const auto& direction : NormalDirections) {
        const int c = direction[0];
        const int d = direction[1];
        const float sign = static_cast<float>(c * d);
        for (int u = 0; u <= n; ++u) {
            // Directions that leave the grid are skipped, so for n of at least 1 a corner sums one
            // term, another border vertex two and an inner vertex four.
            if (u + c < 0 || u + c > n)
                continue;
            for (int v = 0; v <= n; ++v) {
                if (v + d < 0 || v + d > n)
                    continue;
                AddNormalTerm(Normals[static_cast<std::size_t>(u + v * stride)],
                              Vertices[static_cast<std::size_t>(u + v * stride)],
                              Vertices[static_cast<std::size_t>(u + c + v * stride)],
                              Vertices[static_cast<std::size_t>(u + (v + d) * stride)], sign);
            }
        }
    }
}

// Row by row in memory order. A vertex on the border sums its terms as the
// term-by-term pass does, so its normal is the same to the bit; an inner
// vertex's four terms add up to one cross product of its neighbours'
// differences, which the kernel works out in double.
void Surface::ComputeNormalsInOnePass() {
    const int n = DetailLevel;
    const std::size_t side = static_cast<std::size_t>(n) + 1;
    const GridVector* vertices = Vertices.data();
    GridVector* normals = Normals.data();
    auto border = [&](int u, int v) {
        GridVector normal{};
        for (const auto& direction : NormalDirections) {
            const int c = direction[0];
            const int d = direction[1];
            if (u + c < 0 || u + c > n || v + d < 0 || v + d > n)
                continue;
            AddNormalTerm(normal, vertices[static_cast<std::size_t>(u + v * (n + 1))],
                          vertices[static_cast<std::size_t>(u + c + v * (n + 1))],
                          vertices[static_cast<std::size_t>(u + (v + d) * (n + 1))],
                          static_cast<float>(c * d));
        }
        normals[static_cast<std::size_t>(u + v * (n + 1))] = normal;
    };
    const GridKernelSet& kernels = ActiveGridKernels();
    for (int v = 0; v <= n; ++v) {
        if (v == 0 || v == n) {
            for (int u = 0; u <= n; ++u)
                border(u, v);
            continue;
        }
        // Here v lies between 1 and n - 1, so the rows before and after both exist. With n = 1
        // there is no such row and border handles every vertex.
        const std::size_t row = static_cast<std::size_t>(v) * side;
        border(0, v);
        // Because each sign is the product c * d, the vertex itself cancels out of the sum,
        // leaving (next row - previous row) x (right - left). On a flat grid with step h that is
        // 2h * 2h = 4 * h * h, the same as four terms of h * h.
        kernels.InnerRowNormals(vertices + row - side, vertices + row, vertices + row + side, side,
                                normals + row);
        border(n, v);
    }
}

// The surface takes ownership, as its destructor deletes whatever is listed. The effect must not
// be null or already in a list: clearing its Next would cut off the effects behind it.
int Surface::AddEffect(Effect* effect) {
    platform::AssertUiThread("adding an effect");
    Effect** link = &Effects;
    while (*link)
        link = &(*link)->Next;
    effect->Next = nullptr;
    *link = effect;
    return 1;
}

// Walks to the end once and then appends in the vector's order: {B, C} added to a list holding A
// gives A, B, C. The conditions of AddEffect hold for each element.
int Surface::AddEffects(const std::vector<Effect*>& effects) {
    platform::AssertUiThread("adding effects");
    Effect** link = &Effects;
    while (*link)
        link = &(*link)->Next;
    for (Effect* effect : effects) {
        effect->Next = nullptr;
        *link = effect;
        link = &effect->Next;
    }
    return 1;
}

// Only unlinks the effect; the caller owns it afterwards and may delete it or add it again.
// Returns 0 when this surface does not hold it.
int Surface::RemoveEffect(Effect* effect) {
    platform::AssertUiThread("removing an effect");
    for (Effect** link = &Effects; *link; link = &(*link)->Next) {
        if (*link == effect) {
            *link = effect->Next;
            effect->Next = nullptr;
            return 1;
        }
    }
    return 0;
}

int Surface::MoveEffectDown(Effect* effect) {
    platform::AssertUiThread("moving an effect");
    if (!effect)
        return 0;
    for (Effect** link = &Effects; *link; link = &(*link)->Next) {
        if (*link != effect)
            continue;
        Effect* successor = effect->Next;
        if (!successor)
            return 0;
        // The order of these steps matters: successor->Next is read before it is overwritten.
        // Moving A in A, B, C sets A's Next to C, B's Next to A and the link to B, giving B, A, C.
        effect->Next = successor->Next;
        successor->Next = effect;
        *link = successor;
        return 1;
    }
    return 0;
}

// Moving an effect up is moving its predecessor down. The first effect has no predecessor, so it
// returns 0, as an effect from elsewhere does.
int Surface::MoveEffectUp(Effect* effect) {
    platform::AssertUiThread("moving an effect");
    if (!effect)
        return 0;
    for (Effect* predecessor = Effects; predecessor; predecessor = predecessor->Next) {
        if (predecessor->Next == effect)
            return MoveEffectDown(predecessor);
    }
    return 0;
}

// The pointer is only compared, never followed, so a surface or modifier passed here gives null.
Surface* SurfaceOfEffect(const SceneObject* effect) {
    if (!effect)
        return nullptr;
    for (Surface* surface = SurfaceList; surface; surface = surface->Next) {
        for (const Effect* candidate = surface->Effects; candidate; candidate = candidate->Next) {
            if (static_cast<const SceneObject*>(candidate) == effect)
                return surface;
        }
    }
    return nullptr;
}

// The same search one level deeper. Its result can go straight into SurfaceOfEffect, which passes
// a null through.
Effect* EffectOfModifier(const SceneObject* modifier) {
    if (!modifier)
        return nullptr;
    for (Surface* surface = SurfaceList; surface; surface = surface->Next) {
        for (Effect* effect = surface->Effects; effect; effect = effect->Next) {
            for (const Modifier* candidate = effect->Modifiers; candidate;
                 candidate = candidate->Next) {
                if (static_cast<const SceneObject*>(candidate) == modifier)
                    return effect;
            }
        }
    }
    return nullptr;
}

void DeleteAllSurfaces() {
    // The loop moves on because each destructor takes its surface out of SurfaceList.
    while (SurfaceList)
        delete static_cast<ParameterSet*>(SurfaceList);
}

// Must stay in step with what RebuildGrid allocates, including the cap on the level. For n = 2
// that is 9 vertices and two lists of 12 indices.
std::size_t GridMemoryBytes(std::uint16_t requestedDetailLevel) {
    const auto n = static_cast<std::size_t>(std::min(requestedDetailLevel, MaxGridDetailLevel));
    const std::size_t vertices = (n + 1) * (n + 1);
    const std::size_t vertexBytes =
        vertices * (sizeof(GridCoord) + 3 * sizeof(GridVector)); // coords, vertices, normals twice
    const std::size_t indexBytes = 2 * n * 2 * (n + 1) * sizeof(std::uint32_t);
    return vertexBytes + indexBytes;
}

// Counts requested levels and not the arrays present, so a surface waiting for its first pass is
// already included.
std::size_t SurfaceGridMemory() {
    std::size_t bytes = 0;
    for (const Surface* surface = SurfaceList; surface; surface = surface->Next)
        bytes += GridMemoryBytes(surface->RequestedDetailLevel);
    return bytes;
}

bool DetailLevelFitsMemoryBudget(const Surface& surface, std::uint16_t requestedDetailLevel) {
    const std::size_t now = GridMemoryBytes(surface.RequestedDetailLevel);
    const std::size_t wanted = GridMemoryBytes(requestedDetailLevel);
    // A level that needs no more memory is accepted even when the budget is already exceeded, so
    // the user can always go down.
    if (wanted <= now)
        return true;
    // The sum already includes this surface's present share, so that is replaced: 100 in total
    // with 30 now and 50 wanted gives 120. The surface must be in SurfaceList, or the subtraction
    // takes away a share that was never added.
    return FitsMemoryBudget(SurfaceGridMemory() - now + wanted + ListedTextureMemoryBytes());
}

// Ask before constructing the surface; once it is in SurfaceList its grid would be counted twice.
bool NewSurfaceFitsMemoryBudget() {
    return FitsMemoryBudget(SurfaceGridMemory() + GridMemoryBytes(DefaultDetailLevel) +
                            ListedTextureMemoryBytes());
}
