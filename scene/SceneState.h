// The scene's program-wide state as a whole.
#pragma once

// Destroys every surface (with its effects and modifiers) and puts the
// current preset, the frame clock and the transition back to their state at
// program start. The windows showing the scene must be gone already.
void ResetSceneState();
