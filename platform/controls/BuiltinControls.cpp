// The window classes of the built-in controls.
#include "platform/Dialog.h"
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
    struct Entry {
        std::string_view Name;
        WindowProc Proc;
    };
    const Entry entries[] = {
        {ButtonClass, ButtonProc},     {EditClass, EditProc},       {StaticClass, StaticProc},
        {ComboBoxClass, ComboBoxProc}, {ListBoxClass, ListBoxProc}, {TrackbarClass, TrackbarProc},
        {TreeViewClass, TreeViewProc},
    };
    for (const Entry& entry : entries) {
        WindowClass windowClass;
        windowClass.Name = std::string(entry.Name);
        windowClass.Proc = entry.Proc;
        RegisterWindowClass(windowClass);
    }
}

} // namespace platform::detail
