// The scene part of one frame.
#pragma once

// Advances the frame clock, then deforms and draws every surface in list order.
void DrawScene();
// Deforms and draws every surface in list order, the clock already advanced.
void DrawSceneSurfaces();
