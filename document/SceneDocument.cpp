/*
 * Keeps the record of which file the scene belongs to and what it held, as a capture in
 * DocumentPrivate.Document to compare the live scene with. Saving a scene and opening an ordinary
 * file both end in Saved, which takes that capture anew. Opening a recovery copy sets Recovered
 * instead, and the scene then counts as changed until Saved clears it.
 */
#include "document/SceneDocument.h"

#include "document/DocumentPrivateState.h"
#include "document/RecoveryCopy.h"
#include "document/SceneFile.h"
#include "document/SceneLoading.h"
#include "scene/FrameClock.h"
#include "scene/PresetInput.h"
#include "scene/Presets.h"
#include "scene/Surface.h"
#include "textures/TextureList.h"

#include <new>
#include <optional>

namespace {

bool SceneIsAtStart() {
    return !SurfaceList && !TextureList && !PresetList && CurrentPresetId == 1 &&
           GlideSeconds == 1.0 && GlideCurve == GlideCurveKind::Linear && !PresetInput() &&
           AbsentPresetInputName.empty();
}

void Saved(const std::string& path) {
    SceneDocumentRecord& document = DocumentPrivate.Document;
    document.Path = path;
    // Taken without a path, so no pixels are copied. It reads the live scene, which must already
    // be the one in the file.
    document.SavedScene = CaptureScene();
    document.Recovered = false;
}

} // namespace

const std::string& CurrentScenePath() {
    return DocumentPrivate.Document.Path;
}

bool IsSceneChanged() {
    const SceneDocumentRecord& document = DocumentPrivate.Document;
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
    // Memory that runs out all the same, beyond the budget's checks, opens
    // nothing either.
    try {
        // Fills a separate LoadedScene, and the scene is shown only after the reading succeeded.
        if (!ReadSceneFile(path, scene, problem))
            return false;
    } catch (const std::bad_alloc&) {
        // Releases what was read so far before the message needs memory.
        scene = LoadedScene{};
        problem = "Memory allocation failed";
        return false;
    }
    notes = scene.Notes;
    const std::optional<std::string> recoveryOf = scene.RecoveryOf;
    ShowLoadedScene(scene);
    if (recoveryCopy) {
        SceneDocumentRecord& document = DocumentPrivate.Document;
        // The original's path, not the copy's; empty when the scene was never saved.
        document.Path = recoveryOf.value_or(std::string());
        document.SavedScene.reset();
        document.Recovered = true;
    } else {
        Saved(path);
    }
    return true;
}
