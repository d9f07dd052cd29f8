// The window classes of the built-in controls, each as its control's file
// makes it, with the hooks that give the control its keys.
#include "platform/Window.h"
#include "platform/WindowSystem.h"
#include "platform/controls/Button.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Edit.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/Static.h"
#include "platform/controls/Trackbar.h"
#include "platform/controls/TreeView.h"

namespace platform::detail {

void RegisterBuiltinControls() {
    const WindowClass classes[] = {
        ButtonWindowClass(),  EditWindowClass(),     StaticWindowClass(),   ComboBoxWindowClass(),
        ListBoxWindowClass(), TrackbarWindowClass(), TreeViewWindowClass(),
    };
    for (const WindowClass& windowClass : classes)
        RegisterWindowClass(windowClass);
}

} // namespace platform::detail
