// The window classes of the built-in controls.
#include "platform/Dialog.h"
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
        {.Name = std::string(ButtonClass),
         .Proc = ButtonProc,
         .PassesMouseThrough = ButtonPassesMouseThrough},
        {.Name = std::string(EditClass), .Proc = EditProc},
        {.Name = std::string(StaticClass),
         .Proc = StaticProc,
         .PassesMouseThrough = StaticPassesMouseThrough},
        {.Name = std::string(ComboBoxClass),
         .Proc = ComboBoxProc,
         .CreatedHeight = ComboBoxCreatedHeight},
        {.Name = std::string(ListBoxClass), .Proc = ListBoxProc},
        {.Name = std::string(TrackbarClass), .Proc = TrackbarProc},
        {.Name = std::string(TreeViewClass), .Proc = TreeViewProc},
    };
    for (const WindowClass& windowClass : classes)
        RegisterWindowClass(windowClass);
}

} // namespace platform::detail
