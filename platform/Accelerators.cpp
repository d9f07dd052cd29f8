#include "platform/Accelerators.h"

#include "platform/Dialog.h"
#include "platform/Messages.h"
#include "platform/PlatformState.h"
#include "platform/Window.h"
#include "platform/WindowSystem.h"

#include <utility>

namespace platform {
namespace {

using detail::AcceleratorTable;

// UI thread only.
AcceleratorTable& Table() {
    return detail::Platform().Accelerators;
}

// A field with the focus keeps the keys that type into it.
bool FocusTakesText() {
    const detail::Window* w = detail::FindWindow(GetFocus());
    return w && w->Class->TextTyped;
}

} // namespace

void SetAccelerators(WindowHandle target, std::vector<Accelerator> table) {
    Table() = AcceleratorTable{target, std::move(table)};
}

namespace detail {

bool TranslateAccelerator(WParam virtualKey, WParam keys) {
    const AcceleratorTable& table = Table();
    if (!table.Target || !IsWindow(table.Target))
        return false;
    // A modal operation has the keyboard to itself.
    if (IsModalOpen())
        return false;
    const WParam held = keys & (MK_CONTROL | MK_SHIFT);
    for (const Accelerator& entry : table.Entries) {
        if (entry.VirtualKey != virtualKey || entry.Keys != held)
            continue;
        if (entry.Keys == 0 && FocusTakesText())
            return false;
        SendMessage(table.Target, WM_COMMAND, MakeWParam(entry.Command, 1), 0);
        return true;
    }
    return false;
}

} // namespace detail
} // namespace platform
