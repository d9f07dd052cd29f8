#include "app/DrawScene.h"

#include "scene/FrameClock.h"
#include "scene/Surface.h"

void DrawScene() {
    AdvanceFrameClock();
    DrawSceneSurfaces();
}

void DrawSceneSurfaces() {
    // Every surface of the scene, in list order: deform it, then draw it.
    for (Surface* surface = SurfaceList; surface; surface = surface->Next) {
        surface->DeformSurface();
        surface->DrawSurface();
    }
}
