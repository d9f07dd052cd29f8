// Surface::DrawSurface and the strip order shared by both drawing paths.
#include "scene/SurfaceDrawing.h"

#include "scene/FrameClock.h"
#include "scene/Surface.h"
#include "textures/TextureBinding.h"
#include "textures/TextureList.h"

#include <GL/gl.h>
#include <GL/glu.h>

StripPlan StripPlanFor(int farEdge, int detailLevel) {
    const int last = detailLevel - 1;
    switch (farEdge) {
    case 0:
        return {true, 0, 1};
    case 1:
        return {false, 0, 1};
    case 2:
        return {true, last, -1};
    default:
        return {false, last, -1};
    }
}

std::pair<int, int> StripVertex(bool columns, int line, int t, int detailLevel) {
    const int step = t / 2;
    const int across = t % 2;
    if (columns)
        return {line + across, step};
    return {detailLevel - step, line + across};
}

namespace {

// The edge midpoints in the surface's own coordinates, by edge number.
constexpr double EdgeMidpoints[4][3] = {{-1, 0, 0}, {0, 0, -1}, {1, 0, 0}, {0, 0, 1}};

// The edge whose midpoint lies deepest in window coordinates; edges are tried
// 3, 2, 1, 0 and only a strictly deeper one replaces the current choice.
int FindFarEdge() {
    GLdouble modelview[16];
    GLdouble projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    int farEdge = 3;
    double farDepth = 0;
    for (int edge = 3; edge >= 0; --edge) {
        GLdouble x = 0, y = 0, depth = 0;
        gluProject(EdgeMidpoints[edge][0], EdgeMidpoints[edge][1], EdgeMidpoints[edge][2],
                   modelview, projection, viewport, &x, &y, &depth);
        if (edge == 3 || depth > farDepth) {
            farEdge = edge;
            farDepth = depth;
        }
    }
    return farEdge;
}

void SetCapability(GLenum capability, bool enabled) {
    if (enabled)
        glEnable(capability);
    else
        glDisable(capability);
}

} // namespace

int Surface::DrawSurface() {
    std::vector<double>& v = CurrentValues;
    glLoadIdentity();
    StepRunningTransition(*this, *this);
    // A grid that memory could not be found for is not drawn.
    const auto side = static_cast<std::size_t>(DetailLevel) + 1;
    if (Vertices.size() != side * side)
        return 1;

    // A typed transparency is stored as typed: 1 or more draws nothing (not
    // a negative alpha that would hide what lies behind), below 0 is opaque.
    const double typedTransparency = v[SurfaceTransparency];
    if (!(typedTransparency < 1.0))
        return 1;
    const double transparency = typedTransparency > 0.0 ? typedTransparency : 0.0;

    const bool blending = glIsEnabled(GL_BLEND) == GL_TRUE;
    if (blending && transparency == 0.0)
        glDisable(GL_BLEND);
    if (!blending && transparency > 0.0)
        glEnable(GL_BLEND);
    if (glIsEnabled(GL_LIGHTING) != GL_TRUE)
        glEnable(GL_LIGHTING);

    glTranslated(v[SurfaceX], v[SurfaceY], v[SurfaceZ] - 3.0);
    glRotated(v[SurfaceAngleC], 0, 0, 1);
    glRotated(v[SurfaceAngleB], 0, 1, 0);
    glRotated(v[SurfaceAngleA], 1, 0, 0);

    FarEdge = FindFarEdge();

    FrontTexture = FindTexture(FrontTexture);
    BackTexture = FindTexture(BackTexture);
    const bool onePass = FrontTexture == BackTexture;
    SetCapability(GL_CULL_FACE, !onePass);

    for (int pass = 0; pass < (onePass ? 1 : 2); ++pass) {
        // The underside is the front face: pass 1 culls it and draws the top.
        glCullFace(pass == 0 ? GL_FRONT : GL_BACK);
        Texture* texture = pass == 0 ? FrontTexture : BackTexture;
        if (texture) {
            BindTexture(*texture, ActiveSurfaceDrawPath == SurfaceDrawPath::ImmediateMode);
        } else {
            glDisable(GL_TEXTURE_2D);
            BoundTexture = nullptr;
        }
        glColor4d(1.0, 1.0, 1.0, 1.0 - transparency);
        if (ActiveSurfaceDrawPath == SurfaceDrawPath::ImmediateMode) {
            DrawStripsImmediate(FarEdge);
            glFinish();
        } else {
            // A flush, not a finish: the pass goes to the rasteriser while the
            // next one is prepared, and its binned triangles are rasterised
            // while they are still in the cache. Without it a single core
            // bins the whole frame first and then rasterises it from memory,
            // a third slower than the plain design's finishes.
            DrawStripsWithArrays(FarEdge);
            glFlush();
        }
    }
    return 1;
}

void Surface::EmitVertex(int column, int row) {
    const std::size_t k = static_cast<std::size_t>(column + row * (DetailLevel + 1));
    glTexCoord2f(GridCoords[k].x, GridCoords[k].z);
    glNormal3f(-Normals[k].x, -Normals[k].y, -Normals[k].z);
    glVertex3f(Vertices[k].x, Vertices[k].y, Vertices[k].z);
}

void Surface::DrawStripsImmediate(int farEdge) {
    const int n = DetailLevel;
    const StripPlan plan = StripPlanFor(farEdge, n);
    const int stripLength = 2 * (n + 1);
    for (int s = 0; s < n; ++s) {
        const int line = plan.FirstLine + s * plan.LineStep;
        glBegin(GL_QUAD_STRIP);
        for (int t = 0; t < stripLength; ++t) {
            auto [column, row] = StripVertex(plan.Columns, line, t, n);
            EmitVertex(column, row);
        }
        glEnd();
    }
}

void Surface::DrawStripsWithArrays(int farEdge) {
    const int n = DetailLevel;
    if (n == 0)
        return;
    for (std::size_t k = 0; k < Normals.size(); ++k)
        DrawnNormals[k] = GridVector{-Normals[k].x, -Normals[k].y, -Normals[k].z};

    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, 0, GridCoords.data());
    glNormalPointer(GL_FLOAT, 0, DrawnNormals.data());
    glVertexPointer(3, GL_FLOAT, 0, Vertices.data());

    const StripPlan plan = StripPlanFor(farEdge, n);
    const std::vector<std::uint32_t>& indices = plan.Columns ? ColumnStripIndices : RowStripIndices;
    const std::size_t stripLength = 2 * static_cast<std::size_t>(n + 1);
    for (int s = 0; s < n; ++s) {
        const std::size_t line = static_cast<std::size_t>(plan.FirstLine + s * plan.LineStep);
        glDrawElements(GL_QUAD_STRIP, static_cast<GLsizei>(stripLength), GL_UNSIGNED_INT,
                       indices.data() + line * stripLength);
    }
    glPopClientAttrib();
}
