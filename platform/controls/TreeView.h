// The tree view control ("SysTreeView32"): items with text, datum, child
// count, expansion and one selected item. Item handles are unique for the run
// and never reused, so a stale handle names nothing.
#pragma once

#include "platform/Controls.h"
#include "platform/WindowSystem.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace platform::detail {

// Read-only for backends.
struct TreeNode {
    // 0 for an item at the top level.
    TreeItem Parent = 0;
    std::vector<TreeItem> Children;
    std::string Text;
    LParam Data = 0;
    // The child count given with TVIF_CHILDREN; -1 until one is given, and then
    // the real children decide.
    int ChildCount = -1;
    bool Expanded = false;

    // Whether the item shows an expand button (with TVS_HASBUTTONS).
    bool HasButton() const { return ChildCount < 0 ? !Children.empty() : ChildCount > 0; }
};

// Read-only for backends.
struct TreeViewState : ControlState {
    std::unordered_map<TreeItem, TreeNode> Items;
    // The top-level items in order.
    std::vector<TreeItem> RootItems;
    // The selected item, 0 for none.
    TreeItem Selection = 0;
    TreeItem NextHandle = 1;

    const TreeNode* Find(TreeItem item) const;
    TreeNode* Find(TreeItem item);
    // The children of parent in order; 0 or TVI_ROOT names the top level.
    // None when parent names no item.
    const std::vector<TreeItem>* ChildrenOf(TreeItem parent) const;
    std::vector<TreeItem>* ChildrenOf(TreeItem parent);
    // Every ancestor is expanded, so the item is on screen (scrolling apart).
    bool IsShown(TreeItem item) const;
    // The shown items from top to bottom, with their depth (0 at the top level).
    struct ShownItem {
        TreeItem Item = 0;
        int Depth = 0;
    };
    std::vector<ShownItem> ShownItems() const;
};

// The procedure also names the class: a window whose procedure it is, is a
// tree view.
LResult TreeViewProc(WindowHandle window, Message message, WParam wParam, LParam lParam);
// The class, with its arrow keys: up and down move the selection through the
// shown items, left collapses or goes to the parent, right expands or goes to
// the first child; Home and End go to the first and last shown item.
WindowClass TreeViewWindowClass();

// The user's actions (the caller has checked that the tree takes input).
// Selecting a shown item sends TVN_SELCHANGED with TVC_BYMOUSE when the
// selection changes; an item whose parent is collapsed cannot be reached.
void TreeSelectByUser(WindowHandle tree, TreeItem item);
// Expands or collapses a shown item that has children (or a child count),
// sending TVN_ITEMEXPANDED; collapsing an item above the selection selects it.
void TreeToggleByUser(WindowHandle tree, TreeItem item);

} // namespace platform::detail
