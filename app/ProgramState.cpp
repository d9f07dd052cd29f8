#include "app/ProgramState.h"

#include "app/AppState.h"
#include "document/DocumentState.h"
#include "effects/EffectsState.h"
#include "input/InputState.h"
#include "osc/OscState.h"
#include "scene/SceneState.h"
#include "textures/TextureState.h"
#include "ui/EditorState.h"

void ResetProgramState() {
    // Top down, as a layer above holds pointers into those below: the
    // editor's windows and pages go before the objects they show.
    // The OSC server's thread is stopped before the objects it reaches go.
    ResetOscState();
    ResetEditorState();
    // The recovery copy's writer is stopped and joined before the document's
    // record goes, while the textures its pictures belong to still exist.
    ResetDocumentState();
    ResetEffectsState();
    // Before the textures, which surfaces refer to, and the inputs, from
    // which the objects' MIDI listeners detach as they go.
    ResetSceneState();
    // While the main window's GL context is still current.
    ResetTextureState();
    ResetInputState();
    // Last, though highest: the main window owns the GL context.
    ResetAppState();
}
