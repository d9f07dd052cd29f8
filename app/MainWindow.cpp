#include "app/MainWindow.h"

#include "app/DrawScene.h"
#include "app/GlSetup.h"
#include "app/MouseEditing.h"
#include "document/RecoveryCopy.h"
#include "input/WaveInputDevice.h"
#include "modifiers/BeatModifier.h"
#include "osc/OscServer.h"
#include "platform/Accelerators.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "scene/PresetInput.h"
#include "textures/TextureList.h"
#include "ui/HierarchyWindow.h"
#include "ui/PresetKeys.h"
#include "ui/PresetList.h"
#include "ui/RecoveryOffer.h"
#include "ui/SceneCommands.h"

#include <GL/gl.h>

#include <cstdio>

using namespace platform;

namespace {

// The window itself stands for its device context, which stays in use for the
// window's whole life.
LResult OnCreate(WindowHandle window) {
    SetupPixelFormat(window);
    GlContext = CreateGlContext(window);
    MakeGlContextCurrent(window, GlContext);
    InitGlState();
    // Saving and opening work from the view and the editor alike.
    std::vector<Accelerator> shortcuts = SceneFileAccelerators();
    for (const Accelerator& key : PresetKeyAccelerators())
        shortcuts.push_back(key);
    SetAccelerators(window, std::move(shortcuts));
    return 0;
}

// Only the viewport follows the window; the projection stays square, so a
// non-square client area stretches the picture.
LResult OnSize(WindowHandle window) {
    ClientRect = GetClientRect(window);
    glViewport(0, 0, ClientRect.Right, ClientRect.Bottom);
    char title[50];
    std::snprintf(title, sizeof title, "Vondrel (%d, %d)", ClientRect.Right + 1,
                  ClientRect.Bottom + 1);
    SetWindowText(window, title);
    return 0;
}

// One frame. Invalidating again at the end makes the next frame follow as soon
// as no other message waits.
LResult OnPaint(WindowHandle window) {
    const PaintInfo paint = BeginPaint(window);
    // Program changes since the last frame choose their presets as clicks
    // between the frames would.
    PresetInputListener.ChooseFromProgramChanges(ChoosePresetAt);
    // OSC messages since the last frame, likewise.
    ApplyOscCommands(ClockMilliseconds());
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawScene();
    SwapWindowBuffers(window);
    EndPaint(window, paint);
    InvalidateWindow(window, false);
    RecoveryCopyTick();
    // After the frame is shown; its box runs the frames on in its own loop.
    TellRecoveryCopyProblem();
    return 0;
}

LResult OnLeftButtonDown(WindowHandle window, WParam wParam, LParam lParam) {
    SetCapture(window);
    LastMousePosition = static_cast<std::int32_t>(lParam);
    MouseEdit(wParam, lParam);
    return 0;
}

// Brings the editor back: created again after the user closed it, then raised
// without moving, sizing or activating it.
LResult OnRightButtonDown() {
    if (!HierarchyWindowHandle)
        HierarchyWindowHandle = CreateHierarchyWindow();
    SetWindowPos(HierarchyWindowHandle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    return 0;
}

// Quitting with changes not saved asks first; a run that ends properly
// leaves no recovery copy behind.
LResult OnClose(WindowHandle window) {
    if (!QuerySaveChanges("quitting"))
        return 0;
    EndRecoveryCopies();
    return DefaultWindowProc(window, WM_CLOSE, 0, 0);
}

// The loop ends once the quit message is reached; surfaces, MIDI inputs and
// the OpenGL context are left to process exit. Each wave input's destruction
// stops its capture before the record goes.
LResult OnDestroy() {
    PostQuitMessage(0);
    UnloadAllTextures();
    SetCaptureTitleWindow(WindowHandle{});
    DestroyAllWaveInputs();
    return 0;
}

} // namespace

bool MainWindowKeyPressed(WindowHandle, WParam virtualKey, WParam keys) {
    if (virtualKey != 'T' || (keys & (MK_CONTROL | MK_ALT)) != 0)
        return false;
    TapEveryBeat(ClockMilliseconds());
    return true;
}

LResult MainWindowProc(WindowHandle window, Message message, WParam wParam, LParam lParam) {
    switch (message) {
    case WM_CREATE:
        return OnCreate(window);
    case WM_SIZE:
        return OnSize(window);
    case WM_PAINT:
        return OnPaint(window);
    case WM_LBUTTONDOWN:
        return OnLeftButtonDown(window, wParam, lParam);
    case WM_MOUSEMOVE:
        MouseEdit(wParam, lParam);
        return 0;
    case WM_LBUTTONUP:
        ReleaseCapture();
        return 0;
    case WM_RBUTTONDOWN:
        return OnRightButtonDown();
    case WM_COMMAND:
        if (HandleSceneFileCommand(window, LowWord(wParam)) ||
            HandlePresetKeyCommand(LowWord(wParam)))
            return 0;
        return DefaultWindowProc(window, message, wParam, lParam);
    case WM_CLOSE:
        return OnClose(window);
    case WM_DESTROY:
        return OnDestroy();
    default:
        return DefaultWindowProc(window, message, wParam, lParam);
    }
}
