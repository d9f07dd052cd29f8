#include "ui/EditorState.h"

#include "platform/Window.h"
#include "ui/EditorPrivateState.h"
#include "ui/HierarchyWindow.h"
#include "ui/ObjectMenus.h"
#include "ui/Selection.h"

using namespace platform;

// UI thread only, all of them.
WindowHandle HierarchyWindowHandle;
MenuHandle EffectsMenu = 0;
MenuHandle ModifiersMenu = 0;
Surface* SelectedSurface = nullptr;
Effect* SelectedEffect = nullptr;
Modifier* SelectedModifier = nullptr;
TreeItem SelectedItem = 0;
WindowHandle OpenPage{};
EditorPrivateState EditorPrivate;

void ResetEditorState() {
    // As the window's own closing does: the page goes before the window.
    const WindowHandle editor = HierarchyWindowHandle;
    HierarchyWindowHandle = WindowHandle{};
    if (OpenPage && IsWindow(OpenPage))
        DestroyWindowObject(OpenPage);
    OpenPage = WindowHandle{};
    if (editor && IsWindow(editor))
        DestroyWindowObject(editor);
    SelectedSurface = nullptr;
    SelectedEffect = nullptr;
    SelectedModifier = nullptr;
    SelectedItem = 0;
    // Destroys EffectsMenu and ModifiersMenu.
    DestroyObjectMenus();
    EditorPrivate = EditorPrivateState{};
}
