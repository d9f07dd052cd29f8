#include "document/SceneDocument.h"

#include "document/RecoveryCopy.h"
#include "document/SceneFile.h"
#include "document/SceneLoading.h"
#include "scene/Presets.h"
#include "scene/Surface.h"
#include "textures/TextureList.h"

#include <optional>

namespace {

// The scene's document. UI thread only.
struct SceneDocumentState {
    std::string Path;
    // The scene when it was opened or saved last; none for a scene never
    // saved, which is unchanged while it is the empty scene of a start.
    std::optional<SceneCapture> SavedScene;
    // Reopened from a recovery copy: changed until saved.
    bool Recovered = false;
};

SceneDocumentState& Document() {
    static SceneDocumentState state;
    return state;
}

bool SceneIsAtStart() {
    return !SurfaceList && !TextureList && !PresetList && CurrentPresetId == 1;
}

void Saved(const std::string& path) {
    SceneDocumentState& document = Document();
    document.Path = path;
    document.SavedScene = CaptureScene();
    document.Recovered = false;
}

} // namespace

const std::string& CurrentScenePath() {
    return Document().Path;
}

bool IsSceneChanged() {
    const SceneDocumentState& document = Document();
    if (document.Recovered)
        return true;
    if (!document.SavedScene)
        return !SceneIsAtStart();
    return !SameContent(CaptureScene(), *document.SavedScene);
}

bool SaveSceneDocument(const std::string& path, std::string& problem) {
    const SceneCapture capture = CaptureScene(path);
    if (!WriteSceneCapture(capture, path, problem))
        return false;
    RememberWrittenPictures(capture, path);
    Saved(path);
    // Nothing is left to recover.
    RequestRecoveryCopy();
    return true;
}

bool OpenSceneDocument(const std::string& path, bool recoveryCopy, std::vector<std::string>& notes,
                       std::string& problem) {
    LoadedScene scene;
    if (!ReadSceneFile(path, scene, problem))
        return false;
    notes = scene.Notes;
    const std::optional<std::string> recoveryOf = scene.RecoveryOf;
    ShowLoadedScene(scene);
    if (recoveryCopy) {
        SceneDocumentState& document = Document();
        document.Path = recoveryOf.value_or(std::string());
        document.SavedScene.reset();
        document.Recovered = true;
    } else {
        Saved(path);
    }
    return true;
}

void ResetSceneDocument() {
    Document() = SceneDocumentState{};
    ForgetPictureFiles();
    KeepAbsentEnabledInputs({}, {});
}
