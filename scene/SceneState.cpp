/*
 * Deletes the surfaces, then makes preset 1 current, restarts the clock from now and marks the
 * transition finished.
 */
#include "scene/SceneState.h"

#include "platform/Clock.h"
#include "scene/FrameClock.h"
#include "scene/Presets.h"
#include "scene/Surface.h"

void ResetSceneState() {
    DeleteAllSurfaces();
    CurrentPresetId = 1;
    LastClock = platform::ClockMilliseconds();
    FrameSeconds = 0.0;
    TransitionProgress = 1.0;
    TransitionActive = false;
}
