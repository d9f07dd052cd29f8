// Saving and opening the scene from the keyboard: Ctrl+S saves (asking for a
// name the first time), Ctrl+Shift+S saves under a new name, Ctrl+O opens;
// and the question whether to save changes before they would be lost. The
// files themselves are the document's (document/SceneDocument.h).
#pragma once

#include "platform/Accelerators.h"
#include "platform/Types.h"

#include <cstdint>
#include <string>
#include <vector>

// The commands of the shortcuts, sent to the window that owns the table.
inline constexpr std::uint16_t SaveSceneCommand = 40001;
inline constexpr std::uint16_t SaveSceneAsCommand = 40002;
inline constexpr std::uint16_t OpenSceneCommand = 40003;

// Ctrl+S, Ctrl+Shift+S and Ctrl+O, for SetAccelerators.
std::vector<platform::Accelerator> SceneFileAccelerators();
// Runs a command of the table; false for any other. window is the table's
// window: a command whose dialog outlived it does nothing more.
bool HandleSceneFileCommand(platform::WindowHandle window, std::uint16_t command);

// Ctrl+S, Ctrl+Shift+S, Ctrl+O. True when the scene was saved or opened. A
// read-only file is not replaced: that is said, and the Save As dialog
// follows with a copy's name beside it.
bool SaveScene();
bool SaveSceneAs();
bool OpenSceneFromDialog();
// Opens the file in place of the scene shown; a file that is not right is
// said in a message box and changes nothing. Notes (a texture file missing)
// are told after it opened.
bool OpenSceneFile(const std::string& path);
// The same for a recovery copy: the scene becomes the one it is a copy of,
// with its changes not yet saved. A copy that is not right changes nothing
// and is not said here: false with the reason in problem, for the caller to
// say together with where the copy is kept.
bool OpenRecoveredScene(const std::string& copyPath, std::string& problem);

// With changes not saved, asks whether to save them before `doing` ("quitting",
// "opening another scene"). True to go on: saved, or not wanted; false to
// stay: the question or the save was cancelled, or the save failed.
bool QuerySaveChanges(const char* doing);

// The editor's caption: "Hierachy", and " - " and the file's name once the
// scene has one.
void ShowSceneNameInCaption(platform::WindowHandle hierarchyWindow);
