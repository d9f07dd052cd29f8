#include "ui/HierarchyWindow.h"

#include "platform/Dialog.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "resources/HierarchyWindowTemplate.h"

using namespace platform;

WindowHandle HierarchyWindowHandle;

namespace {

// Closing only puts the editor away; the main window makes a new one when the
// user asks for it again, so the closed one is destroyed rather than hidden.
LResult OnClose(WindowHandle window) {
    HierarchyWindowHandle = WindowHandle{};
    DestroyWindowObject(window);
    return 0;
}

} // namespace

WindowHandle CreateHierarchyWindow() {
    return CreateDialogFromTemplate(HierarchyWindowTemplate(), WindowHandle{}, HierarchyWindowProc,
                                    0);
}

LResult HierarchyWindowProc(WindowHandle window, Message message, WParam wParam, LParam lParam) {
    switch (message) {
    case WM_CLOSE:
        return OnClose(window);
    default:
        return 0;
    }
}
