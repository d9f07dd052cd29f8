#include "ui/SceneCommands.h"

#include "document/SceneDocument.h"
#include "document/SceneFile.h"
#include "platform/Dialog.h"
#include "platform/FileDialog.h"
#include "platform/Files.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "ui/EditorPrivateState.h"
#include "ui/HierarchyWindow.h"

#include <algorithm>
#include <filesystem>
#include <optional>

using namespace platform;

namespace {

namespace fs = std::filesystem;

constexpr const char* Caption = "Vondrel";
constexpr const char* EditorCaption = "Hierachy";
// How many of an opened scene's notes its box lists.
constexpr std::size_t ListedNotes = 20;

// Works on the text of the path once it is absolute, so "/s/x/../a" becomes "/s/a" without a look
// at the disk. If the current folder cannot be had, the path is kept as it was given.
std::string Absolute(const std::string& path) {
    std::error_code error;
    fs::path absolute = fs::absolute(path, error);
    return (error ? fs::path(path) : absolute).lexically_normal().string();
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

std::vector<FileFilter> SceneFilters() {
    return {{"Vondrel Scenes", std::string("*.") + SceneFileExtension}, {"All Files", "*.*"}};
}

// The folder of the scene's file, where its dialogs start; empty: the
// dialog's own choice.
std::string SceneFolder() {
    const std::string& path = CurrentScenePath();
    return path.empty() ? std::string() : fs::path(path).parent_path().string();
}

void ShowError(const std::string& text) {
    ShowMessageBox(WindowHandle{}, text, Caption, MB_OK | MB_ICONERROR);
}

enum class SaveOutcome { Saved, ReadOnly, Failed };

// A file the user made read-only is refused, never replaced: the save goes
// to another name instead.
SaveOutcome SaveSceneTo(const std::string& path) {
    if (FileIsReadOnly(path)) {
        ShowError("Could not save the scene to " + Quoted(path) + ": it is read-only.");
        return SaveOutcome::ReadOnly;
    }
    std::string problem;
    if (!SaveSceneDocument(path, problem)) {
        ShowError("Could not save the scene to " + Quoted(path) + ":\n" + problem + ".");
        return SaveOutcome::Failed;
    }
    ShowSceneNameInCaption(HierarchyWindowHandle);
    return SaveOutcome::Saved;
}

// A name beside a read-only file for its copy: "show copy.vondrel", else
// "show copy 2.vondrel" and on, the first that is free.
std::string CopyNameFor(const std::string& path) {
    const fs::path file(path);
    const std::string stem = file.stem().string();
    const std::string extension = file.extension().string();
    for (int number = 1; number < 100; ++number) {
        const std::string name = stem + " copy" +
                                 (number > 1 ? " " + std::to_string(number) : std::string()) +
                                 extension;
        std::error_code error;
        if (!fs::exists(file.parent_path() / name, error) && !error)
            return name;
    }
    return stem + " copy" + extension;
}

// The Save As dialog, proposing the name in the folder; a read-only file
// chosen is said and the dialog comes again with a copy's name.
bool SaveThroughDialog(std::string folder, std::string proposedName) {
    while (true) {
        OpenFileRequest request;
        request.Filters = SceneFilters();
        request.InitialDirectory = folder;
        request.InitialFileName = proposedName;
        request.FileMustExist = false;
        request.PathMustExist = true;
        request.DefaultExtension = SceneFileExtension;
        request.OverwritePrompt = true;
        const std::optional<std::string> chosen = ShowSaveFileDialog(request);
        if (!chosen)
            return false;
        const std::string path = Absolute(*chosen);
        const SaveOutcome outcome = SaveSceneTo(path);
        if (outcome != SaveOutcome::ReadOnly)
            return outcome == SaveOutcome::Saved;
        folder = fs::path(path).parent_path().string();
        proposedName = CopyNameFor(path);
    }
}

// Reads the file and shows it; the file's own name or the one the scene is
// a copy of becomes the scene's. False with the reason when it is not right.
bool ShowSceneFile(const std::string& path, bool recovered, std::string& problem) {
    std::vector<std::string> notes;
    if (!OpenSceneDocument(path, recovered, notes, problem))
        return false;
    ShowSceneNameInCaption(HierarchyWindowHandle);
    if (!notes.empty()) {
        // The first notes, then how many more: a box of every note of a
        // scene that lost thousands of textures would be no use to read.
        std::string text = "The scene " + Quoted(path) + " was opened, but not all of it is there:";
        const std::size_t listed = std::min(notes.size(), ListedNotes);
        for (std::size_t i = 0; i < listed; ++i)
            text.append("\n").append(notes[i]);
        if (notes.size() > listed)
            text += "\n... and " + std::to_string(notes.size() - listed) + " more.";
        ShowMessageBox(WindowHandle{}, text, Caption, MB_OK | MB_ICONWARNING);
    }
    return true;
}

bool OpenScene(const std::string& path) {
    std::string problem;
    if (!ShowSceneFile(path, false, problem)) {
        ShowError("Could not open " + Quoted(path) + ":\n" + problem + ".");
        return false;
    }
    return true;
}

} // namespace

std::vector<Accelerator> SceneFileAccelerators() {
    return {
        {'S', MK_CONTROL, SaveSceneCommand},
        {'S', MK_CONTROL | MK_SHIFT, SaveSceneAsCommand},
        {'O', MK_CONTROL, OpenSceneCommand},
    };
}

// True tells that the command was one of these, not that it succeeded: a cancelled dialog gives
// true as well.
bool HandleSceneFileCommand(WindowHandle window, std::uint16_t command) {
    switch (command) {
    case SaveSceneCommand:
        SaveScene();
        return true;
    case SaveSceneAsCommand:
        SaveSceneAs();
        return true;
    case OpenSceneCommand:
        // The program may end while the dialog is open; then nothing opens.
        if (IsWindow(window))
            OpenSceneFromDialog();
        return true;
    default:
        return false;
    }
}

bool SaveScene() {
    const std::string path = CurrentScenePath();
    if (path.empty())
        return SaveSceneAs();
    switch (SaveSceneTo(path)) {
    case SaveOutcome::Saved:
        return true;
    case SaveOutcome::ReadOnly:
        return SaveThroughDialog(SceneFolder(), CopyNameFor(path));
    case SaveOutcome::Failed:
        break;
    }
    return false;
}

bool SaveSceneAs() {
    const std::string& path = CurrentScenePath();
    return SaveThroughDialog(SceneFolder(),
                             path.empty() ? std::string() : fs::path(path).filename().string());
}

bool OpenSceneFromDialog() {
    if (!QuerySaveChanges("opening another scene"))
        return false;
    OpenFileRequest request;
    request.Filters = SceneFilters();
    request.InitialDirectory = SceneFolder();
    request.FileMustExist = true;
    request.PathMustExist = true;
    const std::optional<std::string> path = ShowOpenFileDialog(request);
    if (!path)
        return false;
    return OpenScene(Absolute(*path));
}

bool OpenSceneFile(const std::string& path) {
    return OpenScene(Absolute(path));
}

bool OpenRecoveredScene(const std::string& copyPath, std::string& problem) {
    return ShowSceneFile(Absolute(copyPath), true, problem);
}

bool QuerySaveChanges(const char* doing) {
    if (EditorPrivate.Asking || !IsSceneChanged())
        return !EditorPrivate.Asking;
    const std::string& path = CurrentScenePath();
    const std::string name = path.empty()
                                 ? std::string("the new scene")
                                 : "the scene " + Quoted(fs::path(path).filename().string());
    EditorPrivate.Asking = true;
    const int answer =
        ShowMessageBox(WindowHandle{}, "Save the changes to " + name + " before " + doing + "?",
                       Caption, MB_YESNOCANCEL | MB_ICONQUESTION);
    EditorPrivate.Asking = false;
    if (answer == IDNO)
        return true;
    if (answer != IDYES)
        return false;
    return SaveScene();
}

void ShowSceneNameInCaption(WindowHandle hierarchyWindow) {
    if (!hierarchyWindow || !IsWindow(hierarchyWindow))
        return;
    const std::string& path = CurrentScenePath();
    SetWindowText(hierarchyWindow, path.empty()
                                       ? std::string(EditorCaption)
                                       : std::string(EditorCaption) + " - " + FileTitle(path));
}
