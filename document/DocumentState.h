// The document's program-wide state as a whole.
#pragma once

// Ends this run's recovery copies (a copy being written is finished first;
// the copy and its lock are removed) and forgets the scene's file, what was
// saved, where pictures lie, the absent inputs kept for saving and the
// scene-replaced handler: the program starting afresh. Runs after the editor
// is reset and before the scene is, while the textures the pictures belong to
// still exist.
void ResetDocumentState();
