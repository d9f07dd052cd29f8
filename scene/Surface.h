// A square grid of vertices in its own x-z plane from -1 to +1, deformed every
// frame by its effects in order and drawn lit, blended and textured.
#pragma once

#include "scene/ParameterSet.h"
#include "scene/SceneObject.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class Effect;
struct Texture;

struct GridCoord {
    float x = 0;
    float z = 0;
};
struct GridVector {
    float x = 0;
    float y = 0;
    float z = 0;
};
static_assert(sizeof(GridCoord) == 2 * sizeof(float), "grid arrays are handed to GL packed");
static_assert(sizeof(GridVector) == 3 * sizeof(float), "grid arrays are handed to GL packed");

// Parameter indices of a surface.
enum SurfaceParameter : int {
    SurfaceX = 0,
    SurfaceY = 1,
    SurfaceZ = 2,
    SurfaceAngleA = 3,
    SurfaceAngleB = 4,
    SurfaceAngleC = 5,
    SurfaceTransparency = 6,
};
inline constexpr std::uint8_t SurfaceParameterCount = 7;

// The largest grid the deformation pass builds, whatever detail level was
// asked for: (1024 + 1)^2 vertices, about a million.
inline constexpr std::uint16_t MaxGridDetailLevel = 1024;
// The detail level of a new surface.
inline constexpr std::uint16_t DefaultDetailLevel = 16;

class Surface : public SceneObject, public ParameterSet {
  public:
    // Defaults, appended at the end of SurfaceList.
    Surface();
    // Defaults, appended after `last`, the last surface of SurfaceList (null
    // while it is empty), so a run of surfaces made in order walks the list
    // once; any other surface given is passed over to the list's end.
    explicit Surface(Surface* last);
    // Unlinks from SurfaceList and destroys every effect (with its modifiers).
    // Textures are not touched.
    ~Surface() override;

    // The item "Surface" among parentItem's children, its effects below it in
    // list order; the tree is then repainted. Answers 1.
    int AddToTree(platform::WindowHandle tree, platform::TreeItem parentItem) override;
    // The Surface page.
    platform::LResult PageProc(platform::WindowHandle page, platform::Message message,
                               platform::WParam wParam, platform::LParam lParam) override;

    // The operation on the surface itself, then on each effect in list order.
    int StorePreset(std::int32_t presetId) override;
    int DeletePreset(std::int32_t presetId) override;
    int BeginTransition(std::int32_t presetId) override;

    // Once a frame: rebuilds the grid when the detail level changed, lays it
    // flat, applies the effects in order and computes the normals.
    void DeformSurface();
    // Builds the grid arrays for the requested detail level (capped). Throws
    // std::bad_alloc when memory runs out, the arrays then empty.
    void RebuildGrid();
    // Draws the surface after its deformation pass (also steps its transition).
    int DrawSurface();
    // Sends one grid vertex in immediate mode.
    void EmitVertex(int column, int row);

    // The detail level the grid is built for: the requested one, capped.
    std::uint16_t GridDetailLevel() const;

    int AddEffect(Effect* effect);
    // Appends them all in their order, walking Effects once. The surface
    // owns them then. Answers 1.
    int AddEffects(const std::vector<Effect*>& effects);
    int RemoveEffect(Effect* effect);
    int MoveEffectUp(Effect* effect);
    int MoveEffectDown(Effect* effect);

    Surface* Next = nullptr;
    // Run in list order; owned.
    Effect* Effects = nullptr;
    // The size the grid arrays are built for (N); 0 before the first pass.
    std::uint16_t DetailLevel = 0;
    // As typed into the page; the grid follows it at the next pass.
    std::uint16_t RequestedDetailLevel = DefaultDetailLevel;
    // (N + 1)^2 entries each, vertex (i, j) at i + j * (N + 1).
    std::vector<GridCoord> GridCoords;
    std::vector<GridVector> Vertices;
    // Unnormalised; GL normalises.
    std::vector<GridVector> Normals;
    // Not owned; checked against TextureList before each use.
    Texture* FrontTexture = nullptr;
    Texture* BackTexture = nullptr;
    // The edge (0 x = -1, 1 z = -1, 2 x = +1, 3 z = +1) that the last drawing
    // found farthest from the viewer and started its strips from.
    int FarEdge = 3;

  private:
    // The grid rebuilt for the requested level; when memory runs out, for the
    // level built before and else for level 0, the requested level following
    // it, and "Memory allocation failed" is said. False when not even that
    // could be built (the arrays are then empty).
    bool RebuildGridOrFallBack();
    // Frees the grid's arrays and index lists.
    void ReleaseGrid();
    // By the active deformation path.
    void ComputeNormals();
    void ComputeNormalsTermByTerm();
    void ComputeNormalsInOnePass();
    // Normals whose float sums overflowed, from finite vertices lying so far
    // apart that the products of their differences leave the float range,
    // summed again in double and kept as their direction alone.
    void ReplaceOverflowedNormals();
    void DrawStripsImmediate(int farEdge);
    void DrawStripsWithArrays(int farEdge);

    // For the vertex-array drawing, prepared with the grid: the strips that run
    // along z (one per column) and along x (one per row), each 2(N + 1)
    // indices in the vertex order EmitVertex would send them.
    std::vector<std::uint32_t> ColumnStripIndices;
    std::vector<std::uint32_t> RowStripIndices;
    // The normals as drawn (pointing to the underside).
    std::vector<GridVector> DrawnNormals;
};

// Every surface, in creation order; owns them.
extern Surface* SurfaceList;

// The first surface whose Effects holds the object, or null.
Surface* SurfaceOfEffect(const SceneObject* effect);
// The first effect (surfaces in list order, effects in list order) whose
// Modifiers holds the object, or null.
Effect* EffectOfModifier(const SceneObject* modifier);
// Destroys every surface, head first.
void DeleteAllSurfaces();

// What the grid of a surface asking for that detail level holds, at the level
// it is built for: its four vertex arrays and its two lists of strip indices.
std::size_t GridMemoryBytes(std::uint16_t requestedDetailLevel);
// What the grids of every surface hold, each at the level it asks for.
std::size_t SurfaceGridMemory();
// Whether the scene (grids and textures) stays within its memory budget with
// the surface's grid at that level. A level whose grid holds no more than the
// surface's now always fits, so that going back down is never refused.
bool DetailLevelFitsMemoryBudget(const Surface& surface, std::uint16_t requestedDetailLevel);
// Whether one more surface, at the default detail level, fits the budget.
bool NewSurfaceFitsMemoryBudget();
