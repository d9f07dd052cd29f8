/*
 * Holds the globals that the main window's message handlers share; the reset destroys the window
 * while its handle is still stored, then empties them.
 */
#include "app/AppState.h"

#include "app/MainWindow.h"
#include "platform/Window.h"

using namespace platform;

// UI thread only, all of them.
WindowHandle MainWindow;
GlContextHandle GlContext = 0;
Rect ClientRect;
std::int32_t LastMousePosition = 0;

void ResetAppState() {
    if (MainWindow && IsWindow(MainWindow))
        DestroyWindowObject(MainWindow);
    MainWindow = WindowHandle{};
    GlContext = 0;
    ClientRect = Rect{};
    LastMousePosition = 0;
}
