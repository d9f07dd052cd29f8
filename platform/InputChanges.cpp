/*
 * Keeps a single handler in the platform state: setting one replaces the last, null clears it, and
 * telling calls it directly.
 */
#include "platform/InputChanges.h"

#include "platform/Check.h"
#include "platform/PlatformState.h"

namespace platform {

void SetInputsChangedHandler(InputsChangedHandler handler) {
    AssertUiThread("SetInputsChangedHandler");
    detail::Platform().InputsChanged = handler;
}

void TellInputsChanged() {
    AssertUiThread("TellInputsChanged");
    if (const InputsChangedHandler handler = detail::Platform().InputsChanged)
        handler();
}

} // namespace platform
