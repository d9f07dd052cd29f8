/*
 * Scans one level of the tree by datum, not by text, before inserting, so repeated calls with one
 * datum add a single item.
 */
#include "input/SourcesItem.h"

#include "platform/Controls.h"
#include "platform/Messages.h"

using namespace platform;

void AddSourcesTreeItem(WindowHandle tree, TreeItem parent, LParam datum, const char* text) {
    TreeItem item = parent ? TreeGetChild(tree, parent) : TreeGetRoot(tree);
    for (; item; item = TreeGetNextSibling(tree, item))
        if (TreeGetItemData(tree, item) == datum)
            return;
    TreeInsertItem(tree, parent ? parent : TVI_ROOT, TVI_LAST, text, datum, 0);
}
