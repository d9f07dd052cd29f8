// How surfaces are drawn: the strip order and the choice of drawing path.
#pragma once

#include <utility>

// Both paths draw the same quad strips in the same order and give the same
// pixels; immediate mode is the reference.
enum class SurfaceDrawPath {
    // One begin/end pair per strip, three calls per vertex, a finish per pass.
    ImmediateMode,
    // glDrawElements per strip over index lists prepared with the grid, and a
    // flush instead of a finish after each pass; texture binding does not
    // wait for GL either.
    VertexArrays,
};
// The path DrawSurface takes: vertex arrays unless a test or benchmark sets
// it; no choice is made from the machine (that path is the faster one on 1, 2
// and all cores in the frame benchmark).
extern SurfaceDrawPath ActiveSurfaceDrawPath;

// The strips for a far edge, in drawing order: strip s lies on grid line
// FirstLine + s * LineStep, a column (running along z) when Columns is set,
// else a row (running along x).
struct StripPlan {
    bool Columns = false;
    int FirstLine = 0;
    int LineStep = 1;
};
StripPlan StripPlanFor(int farEdge, int detailLevel);
// Vertex t (0 to 2N + 1) of the strip on grid line `line`, as (column, row):
// a column strip runs j = 0 to N sending (i, j), (i + 1, j); a row strip runs
// i = N down to 0 sending (i, j), (i, j + 1).
std::pair<int, int> StripVertex(bool columns, int line, int t, int detailLevel);
