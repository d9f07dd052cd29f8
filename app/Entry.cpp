#include "app/Entry.h"

#include "app/MainWindow.h"
#include "document/AppearedInputs.h"
#include "input/InputDeviceChanges.h"
#include "input/MidiInputDevice.h"
#include "input/WaveInputDevice.h"
#include "platform/Messages.h"
#include "platform/MidiInput.h"
#include "platform/Process.h"
#include "platform/WaveInput.h"
#include "platform/Window.h"
#include "resources/Icon.h"
#include "ui/HierarchyWindow.h"

using namespace platform;

namespace {

// One record for each MIDI input, then for each wave input; the count is
// asked again before every record. Each record registers itself in its own
// list; nothing is kept here.
void CreateInputDevices() {
    for (std::uint32_t i = 0; i < MidiInputDeviceCount(); ++i)
        new MidiInputDevice(i); // owned by MidiInputList
    for (std::uint32_t i = 0; i < WaveInputDeviceCount(); ++i)
        new WaveInputDevice(i); // owned by WaveInputList
    // Devices plugged in later are added as they come.
    WatchInputDevices();
    SetInputAppearedHandler(TellSceneInputAppeared);
}

void RegisterMainWindowClass() {
    // A failure shows as the main window failing to be created.
    RegisterWindowClass(WindowClass{
        .Name = MainWindowClassName,
        .Style = CS_SAVEBITS,
        .Proc = MainWindowProc,
        .Icon = ProgramIcon(),
        .SmallIcon = ProgramIcon(),
        .KeyPressed = MainWindowKeyPressed,
    });
}

} // namespace

bool StartVondrel(int showCommand) {
    // Under a file-size limit a save fails with "File too large", said in its
    // box with the old file kept, in place of the signal ending the program
    // with the scene.
    IgnoreFileSizeLimitSignal();
    // The built-in controls were registered when the window system started.
    CreateInputDevices();
    RegisterMainWindowClass();
    // WM_CREATE and WM_SIZE run inside, before the handle is stored.
    MainWindow = CreateWindowObject(WindowCreateInfo{
        .ExStyle = WS_EX_CLIENTEDGE,
        .ClassName = MainWindowClassName,
        .Text = "Vondrel",
        .Style = WS_OVERLAPPEDWINDOW,
        .X = CW_USEDEFAULT,
        .Y = CW_USEDEFAULT,
        .Width = 300,
        .Height = 300,
    });
    // Without its window the program would run a loop that nothing can end.
    if (!MainWindow)
        return false;
    // The capture shows its estimate in the main window's title.
    SetCaptureTitleWindow(MainWindow);
    HierarchyWindowHandle = CreateHierarchyWindow();
    ShowWindow(MainWindow, showCommand);
    UpdateWindow(MainWindow);
    return true;
}

int VondrelMain(int showCommand) {
    if (!StartVondrel(showCommand))
        return 1;
    return RunMessageLoop();
}
