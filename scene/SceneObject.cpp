/*
 * Supplies what objects in the hierarchy tree share: finding or making the object's item, asking
 * its open page to refresh, and base handlers that do nothing.
 */
#include "scene/SceneObject.h"

#include "platform/Controls.h"
#include "platform/Messages.h"
#include "platform/Window.h"

platform::LResult SceneObject::PageProc(platform::WindowHandle, platform::Message, platform::WParam,
                                        platform::LParam) {
    return 0;
}

void SceneObject::RefreshPage() {
    if (PageWindow)
        platform::SendMessage(PageWindow, platform::WM_INITDIALOG, 0, 0);
}

platform::TreeItem SceneObject::FindOrInsertTreeItem(platform::WindowHandle tree,
                                                     platform::TreeItem parentItem,
                                                     const char* text) {
    const bool atRoot = parentItem == 0 || parentItem == platform::TVI_ROOT;
    platform::TreeItem item =
        atRoot ? platform::TreeGetRoot(tree) : platform::TreeGetChild(tree, parentItem);
    for (; item; item = platform::TreeGetNextSibling(tree, item)) {
        // Items are matched by datum and not by text, so objects with the same caption keep
        // separate items, and a repeated call returns the item made before instead of adding
        // another.
        if (platform::TreeGetItemData(tree, item) == TreeDatumOf(this))
            return item;
    }
    return platform::TreeInsertItem(tree, atRoot ? platform::TVI_ROOT : parentItem,
                                    platform::TVI_LAST, text ? text : "", TreeDatumOf(this), 0);
}

void SceneObject::InputAppeared(WaveInputDevice*, MidiInputDevice*) {}
