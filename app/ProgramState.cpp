#include "app/ProgramState.h"

#include "app/MainWindow.h"
#include "document/RecoveryCopy.h"
#include "document/SceneDocument.h"
#include "effects/MidiEffect.h"
#include "input/MidiInputDevice.h"
#include "input/WaveInputDevice.h"
#include "platform/Window.h"
#include "scene/SceneState.h"
#include "textures/TextureList.h"
#include "ui/HierarchyWindow.h"

using namespace platform;

void ResetProgramState() {
    // Pages go before their objects, textures while the GL context is still
    // there, and the main window last.
    EndRecoveryCopies();
    ResetSceneDocument();
    ResetEditorState();
    ResetSceneState();
    // A new run draws the Midi effects' points from the start again.
    ResetMidiEffectRandom();
    UnloadAllTextures();
    // After the scene, whose listeners detach themselves; each record stops
    // its callbacks before it goes.
    SetCaptureTitleWindow(WindowHandle{});
    DestroyAllWaveInputs();
    DestroyAllMidiInputs();
    SelectedWaveSource = nullptr;
    SelectedMidiSource = nullptr;
    if (MainWindow && IsWindow(MainWindow))
        DestroyWindowObject(MainWindow);
    MainWindow = WindowHandle{};
    GlContext = 0;
    ClientRect = Rect{};
    LastMousePosition = 0;
}
