#include "scene/PageDialogProc.h"

#include "platform/Messages.h"
#include "platform/Window.h"
#include "scene/SceneObject.h"

platform::LResult PageDialogProc(platform::WindowHandle dialog, platform::Message message,
                                 platform::WParam wParam, platform::LParam lParam) {
    // The refresh message (WM_INITDIALOG with lParam 0) never replaces the
    // object; the hierarchy window clears the slot before deleting it.
    if (message == platform::WM_INITDIALOG && platform::GetWindowUserData(dialog) == 0)
        platform::SetWindowUserData(dialog, lParam);
    SceneObject* object = SceneObjectOfDatum(platform::GetWindowUserData(dialog));
    if (!object)
        return 0;
    return object->PageProc(dialog, message, wParam, lParam);
}
