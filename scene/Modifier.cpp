/*
 * Supplies the default tree item and a no-op frame step for modifiers.
 */
#include "scene/Modifier.h"

int Modifier::AddToTree(platform::WindowHandle tree, platform::TreeItem parentItem) {
    FindOrInsertTreeItem(tree, parentItem, ParameterName(255));
    return 1;
}

int Modifier::Apply(ParameterSet&) {
    return 0;
}
