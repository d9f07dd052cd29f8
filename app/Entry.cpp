#include "app/Entry.h"

#include "app/MainWindow.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "resources/Icon.h"
#include "ui/HierarchyWindow.h"

using namespace platform;

namespace {

// The system's input devices. Until live input is built there are none; the
// entry loops already ask the count again before every record, as the
// records' own constructors may change it.
int MidiInputDeviceCount() {
    return 0;
}
int WaveInputDeviceCount() {
    return 0;
}

void CreateInputDevices() {
    // Each record registers itself in its own list; nothing is kept here.
    for (int i = 0; i < MidiInputDeviceCount(); ++i) {
        // A MIDI input record for index i.
    }
    for (int i = 0; i < WaveInputDeviceCount(); ++i) {
        // A wave input record for index i.
    }
}

void RegisterMainWindowClass() {
    // A failure shows as the main window failing to be created.
    RegisterWindowClass(WindowClass{
        .Name = MainWindowClassName,
        .Style = CS_SAVEBITS,
        .Proc = MainWindowProc,
        .Icon = ProgramIcon(),
        .SmallIcon = ProgramIcon(),
    });
}

} // namespace

bool StartVondrel(int showCommand) {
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
