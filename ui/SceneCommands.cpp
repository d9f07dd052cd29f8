#include "ui/SceneCommands.h"

#include "platform/Dialog.h"
#include "platform/FileDialog.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "scene/Presets.h"
#include "scene/Surface.h"
#include "textures/TextureList.h"
#include "ui/HierarchyWindow.h"
#include "ui/RecoveryCopy.h"
#include "ui/SceneFile.h"
#include "ui/SceneLoading.h"

#include <filesystem>
#include <optional>

using namespace platform;

namespace {

namespace fs = std::filesystem;

constexpr const char* Caption = "Vondrel";
constexpr const char* EditorCaption = "Hierachy";

// The scene's document. UI thread only.
struct SceneDocumentState {
    std::string Path;
    // The scene when it was opened or saved last; none for a scene never
    // saved, which is unchanged while it is the empty scene of a start.
    std::optional<SceneCapture> SavedScene;
    // Reopened from a recovery copy: changed until saved.
    bool Recovered = false;
    // The save question is open (a second close must not ask again).
    bool Asking = false;
};

SceneDocumentState& Document() {
    static SceneDocumentState state;
    return state;
}

std::string Absolute(const std::string& path) {
    std::error_code error;
    fs::path absolute = fs::absolute(path, error);
    return (error ? fs::path(path) : absolute).lexically_normal().string();
}

std::vector<FileFilter> SceneFilters() {
    return {{"Vondrel Scenes", std::string("*.") + SceneFileExtension}, {"All Files", "*.*"}};
}

// The folder of the scene's file, where its dialogs start; empty: the
// dialog's own choice.
std::string SceneFolder() {
    const std::string& path = Document().Path;
    return path.empty() ? std::string() : fs::path(path).parent_path().string();
}

bool SceneIsAtStart() {
    return !SurfaceList && !TextureList && !PresetList && CurrentPresetId == 1;
}

void ShowError(const std::string& text) {
    ShowMessageBox(WindowHandle{}, text, Caption, MB_OK | MB_ICONERROR);
}

void Saved(const std::string& path) {
    SceneDocumentState& document = Document();
    document.Path = path;
    document.SavedScene = CaptureScene();
    document.Recovered = false;
    ShowSceneNameInCaption(HierarchyWindowHandle);
}

bool SaveSceneTo(const std::string& path) {
    const SceneCapture capture = CaptureScene(path);
    std::string problem;
    if (!WriteSceneCapture(capture, path, problem)) {
        ShowError("Could not save the scene to \"" + path + "\":\n" + problem + ".");
        return false;
    }
    RememberWrittenPictures(capture, path);
    Saved(path);
    // Nothing is left to recover.
    RequestRecoveryCopy();
    return true;
}

// Reads the file and shows it; the file's own name or the one the scene is
// a copy of becomes the scene's.
bool OpenScene(const std::string& path, bool recovered) {
    LoadedScene scene;
    std::string problem;
    if (!ReadSceneFile(path, scene, problem)) {
        ShowError(OpenFailureText(path, problem));
        return false;
    }
    const std::vector<std::string> notes = scene.Notes;
    const std::optional<std::string> recoveryOf = scene.RecoveryOf;
    ShowLoadedScene(scene);
    if (recovered) {
        SceneDocumentState& document = Document();
        document.Path = recoveryOf.value_or(std::string());
        document.SavedScene.reset();
        document.Recovered = true;
        ShowSceneNameInCaption(HierarchyWindowHandle);
    } else {
        Saved(path);
    }
    if (!notes.empty())
        ShowMessageBox(WindowHandle{}, NotesText(path, notes), Caption, MB_OK | MB_ICONWARNING);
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

const std::string& CurrentScenePath() {
    return Document().Path;
}

bool SaveScene() {
    if (Document().Path.empty())
        return SaveSceneAs();
    return SaveSceneTo(Document().Path);
}

bool SaveSceneAs() {
    OpenFileRequest request;
    request.Filters = SceneFilters();
    request.InitialDirectory = SceneFolder();
    request.InitialFileName =
        Document().Path.empty() ? std::string() : fs::path(Document().Path).filename().string();
    request.FileMustExist = false;
    request.PathMustExist = true;
    request.DefaultExtension = SceneFileExtension;
    request.OverwritePrompt = true;
    const std::optional<std::string> path = ShowSaveFileDialog(request);
    if (!path)
        return false;
    return SaveSceneTo(Absolute(*path));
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
    return OpenScene(Absolute(*path), false);
}

bool OpenSceneFile(const std::string& path) {
    return OpenScene(Absolute(path), false);
}

bool OpenRecoveredScene(const std::string& copyPath) {
    return OpenScene(Absolute(copyPath), true);
}

bool IsSceneChanged() {
    const SceneDocumentState& document = Document();
    if (document.Recovered)
        return true;
    if (!document.SavedScene)
        return !SceneIsAtStart();
    return !SameContent(CaptureScene(), *document.SavedScene);
}

bool QuerySaveChanges(const char* doing) {
    SceneDocumentState& document = Document();
    if (document.Asking || !IsSceneChanged())
        return !document.Asking;
    const std::string name =
        document.Path.empty() ? std::string("the new scene")
                              : "the scene \"" + fs::path(document.Path).filename().string() + "\"";
    document.Asking = true;
    const int answer =
        ShowMessageBox(WindowHandle{}, "Save the changes to " + name + " before " + doing + "?",
                       Caption, MB_YESNOCANCEL | MB_ICONQUESTION);
    Document().Asking = false;
    if (answer == IDNO)
        return true;
    if (answer != IDYES)
        return false;
    return SaveScene();
}

void ShowSceneNameInCaption(WindowHandle hierarchyWindow) {
    if (!hierarchyWindow || !IsWindow(hierarchyWindow))
        return;
    const std::string& path = Document().Path;
    SetWindowText(hierarchyWindow, path.empty()
                                       ? std::string(EditorCaption)
                                       : std::string(EditorCaption) + " - " + FileTitle(path));
}

void ResetSceneDocument() {
    Document() = SceneDocumentState{};
    ForgetPictureFiles();
    KeepAbsentEnabledInputs({}, {});
}
