// The scene as a document: the file it was opened from or saved to last, what
// that file held, and whether the scene shown differs from it. Saving and
// opening here write and read the file and keep that record; the dialogs, the
// questions and the message boxes around them are the editor's.
#pragma once

#include <string>
#include <vector>

// The file the scene was opened from or saved to last; empty for a scene
// never saved.
const std::string& CurrentScenePath();

// Whether the scene differs from the file it was opened from or saved to
// (a scene never saved: from the empty scene a run starts with).
bool IsSceneChanged();

// Writes the scene to the file (an absolute path), which becomes the scene's;
// nothing is left to recover. False with a short reason when it could not be
// written; the document is then as it was.
bool SaveSceneDocument(const std::string& path, std::string& problem);

// Reads the file (an absolute path) and shows it in place of the scene shown
// (SceneLoading.h). The file becomes the scene's, unchanged; a recovery copy
// instead makes the scene the one it is a copy of, with its changes not yet
// saved. False with the problem when the file is not right: then nothing
// changed. The notes name what could not be set (a texture file missing).
bool OpenSceneDocument(const std::string& path, bool recoveryCopy, std::vector<std::string>& notes,
                       std::string& problem);

// Forgets the scene's file and what was saved: the program starting afresh.
void ResetSceneDocument();
