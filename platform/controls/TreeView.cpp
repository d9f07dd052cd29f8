/*
 * Stores a tree as a map from handle to TreeNode, with the order of siblings kept apart in lists
 * of handles: RootItems for the top level and Children in each node. Insertion, deletion and
 * sorting must keep map and lists in step, and a top-level node has Parent 0. Every change of
 * selection passes through ChangeSelection, which opens the ancestors and sends TVN_SELCHANGED,
 * whoever caused it; TVN_ITEMEXPANDED is sent only for the user's toggles. The parent may alter or
 * destroy the tree while it is told, so state must be looked up again after a notification.
 */
#include "platform/controls/TreeView.h"

#include "platform/Dialog.h"
#include "platform/Window.h"
#include "platform/controls/ControlSupport.h"

#include <algorithm>
#include <utility>

namespace platform::detail {

// The pointer leads into Items and must not be used after that item is erased. A handle that is
// not in the map gives null, which is how the walks up the Parent links end above a top-level
// item.
const TreeNode* TreeViewState::Find(TreeItem item) const {
    auto it = Items.find(item);
    return it == Items.end() ? nullptr : &it->second;
}

TreeNode* TreeViewState::Find(TreeItem item) {
    auto it = Items.find(item);
    return it == Items.end() ? nullptr : &it->second;
}

// Both 0 and TVI_ROOT name the top level. An item without children gives an empty list, while an
// unknown handle gives null.
const std::vector<TreeItem>* TreeViewState::ChildrenOf(TreeItem parent) const {
    if (parent == 0 || parent == TVI_ROOT)
        return &RootItems;
    const TreeNode* node = Find(parent);
    return node ? &node->Children : nullptr;
}

std::vector<TreeItem>* TreeViewState::ChildrenOf(TreeItem parent) {
    // Without as_const this overload would call itself for ever. The const_cast only takes off the
    // const added here.
    return const_cast<std::vector<TreeItem>*>(std::as_const(*this).ChildrenOf(parent));
}

// Only the ancestors count: a collapsed item is itself shown if everything above it is expanded.
bool TreeViewState::IsShown(TreeItem item) const {
    const TreeNode* node = Find(item);
    if (!node)
        return false;
    for (const TreeNode* parent = Find(node->Parent); parent; parent = Find(parent->Parent))
        if (!parent->Expanded)
            return false;
    return true;
}

// Lists each item before its children, as the rows appear from top to bottom. An expanded A
// holding B, followed by a top-level C, gives A at depth 0, B at 1 and C at 0.
std::vector<TreeViewState::ShownItem> TreeViewState::ShownItems() const {
    std::vector<ShownItem> shown;
    // A lambda cannot name itself, so it receives itself as the first argument in order to
    // recurse.
    auto visit = [&](auto& self, const std::vector<TreeItem>& items, int depth) -> void {
        for (TreeItem item : items) {
            shown.push_back(ShownItem{item, depth});
            const TreeNode* node = Find(item);
            if (node && node->Expanded)
                self(self, node->Children, depth + 1);
        }
    };
    visit(visit, RootItems, 0);
    return shown;
}

namespace {

TreeViewState* StateOf(WindowHandle window) {
    return EnsureControlState<TreeViewState>(window);
}

// What a notification tells of an item (none: handle 0).
TreeItemInfo InfoOf(const TreeViewState& state, TreeItem item) {
    TreeItemInfo info;
    const TreeNode* node = state.Find(item);
    if (!node)
        return info;
    info.Mask = TVIF_HANDLE | TVIF_TEXT | TVIF_PARAM | TVIF_STATE | TVIF_CHILDREN;
    info.Item = item;
    info.Text = node->Text;
    info.Data = node->Data;
    info.State =
        (node->Expanded ? TVIS_EXPANDED : 0) | (state.Selection == item ? TVIS_SELECTED : 0);
    info.StateMask = TVIS_EXPANDED | TVIS_SELECTED;
    // A negative ChildCount means the program gave none, so the answer is 0 or 1 from the actual
    // children. Otherwise the program's number is passed on, even if those children are not
    // inserted yet.
    info.Children = node->ChildCount < 0 ? (node->Children.empty() ? 0 : 1) : node->ChildCount;
    return info;
}

// An item is not within itself, so callers that mean the whole subtree also compare the two
// handles.
bool IsWithin(const TreeViewState& state, TreeItem item, TreeItem ancestor) {
    for (const TreeNode* node = state.Find(item); node; node = state.Find(node->Parent))
        if (node->Parent == ancestor)
            return true;
    return false;
}

// Opens everything above the item but leaves the item's own expansion alone; for handle 0 it does
// nothing.
void ExpandAncestors(TreeViewState& state, TreeItem item) {
    const TreeNode* node = state.Find(item);
    for (TreeNode* parent = node ? state.Find(node->Parent) : nullptr; parent;
         parent = state.Find(parent->Parent))
        parent->Expanded = true;
}

// Makes item the selection and tells the parent; oldInfo describes the item
// that was selected (it may be gone already).
void ChangeSelection(WindowHandle tree, TreeItem item, TreeItemInfo oldInfo, std::uint32_t action) {
    TreeViewState* state = StateOf(tree);
    if (!state)
        return;
    // The selection and the ancestors are settled before anyone is told, so a parent that queries
    // the tree from its handler sees the new state.
    state->Selection = item;
    ExpandAncestors(*state, item);
    ControlChanged(tree);
    TreeNotify notify;
    notify.Header.Code = TVN_SELCHANGED;
    notify.Action = action;
    notify.ItemOld = std::move(oldInfo);
    notify.ItemNew = InfoOf(*state, item);
    // Comes last because the handler may delete items or the whole tree; neither state nor a node
    // is used after it.
    SendNotifyToParent(tree, notify.Header);
}

// Item 0 clears the selection. Selecting the current item again succeeds without a notification
// and without opening its ancestors.
bool SelectItem(WindowHandle tree, TreeItem item, std::uint32_t action) {
    TreeViewState* state = StateOf(tree);
    if (!state || (item != 0 && !state->Find(item)))
        return false;
    if (state->Selection != item)
        ChangeSelection(tree, item, InfoOf(*state, state->Selection), action);
    return true;
}

TreeItem Insert(WindowHandle tree, const TreeInsert* insert) {
    TreeViewState* state = StateOf(tree);
    if (!state || !insert)
        return 0;
    // The top level is stored as 0 only, so the Parent links and TVGN_PARENT never yield TVI_ROOT.
    TreeItem parent = insert->Parent == TVI_ROOT ? 0 : insert->Parent;
    std::vector<TreeItem>* siblings = state->ChildrenOf(parent);
    if (!siblings)
        return 0;
    auto at = siblings->end();
    if (insert->InsertAfter == TVI_FIRST) {
        at = siblings->begin();
    } else if (insert->InsertAfter != TVI_LAST) {
        // After a sibling; an item that is not one goes last.
        auto found = std::find(siblings->begin(), siblings->end(), insert->InsertAfter);
        if (found != siblings->end())
            at = found + 1;
    }
    // A field counts only if its Mask bit is set; otherwise the node keeps its default.
    const TreeItemInfo& info = insert->Item;
    TreeNode node;
    node.Parent = parent;
    if (info.Mask & TVIF_TEXT)
        node.Text = info.Text;
    if (info.Mask & TVIF_PARAM)
        node.Data = info.Data;
    if (info.Mask & TVIF_CHILDREN)
        node.ChildCount = info.Children;
    if ((info.Mask & TVIF_STATE) && (info.StateMask & TVIS_EXPANDED))
        node.Expanded = (info.State & TVIS_EXPANDED) != 0;
    // Deleting does not give numbers back, so the handle of a deleted item is not handed to the
    // next one inserted.
    TreeItem handle = state->NextHandle++;
    // Both siblings and at may point into the parent's node inside Items, so they are used before
    // emplace adds to that map.
    siblings->insert(at, handle);
    state->Items.emplace(handle, std::move(node));
    ControlChanged(tree);
    return handle;
}

// Removes the item and its descendants from Items only. The item's entry in its parent's list is
// the caller's to remove, as Delete does first.
void EraseSubtree(TreeViewState& state, TreeItem item) {
    TreeNode* node = state.Find(item);
    if (!node)
        return;
    // The list is moved out so that the loop walks its own copy while the recursion erases nodes
    // from the map.
    std::vector<TreeItem> children = std::move(node->Children);
    for (TreeItem child : children)
        EraseSubtree(state, child);
    state.Items.erase(item);
}

bool Delete(WindowHandle tree, TreeItem item) {
    TreeViewState* state = StateOf(tree);
    if (!state)
        return false;
    TreeItem selected = state->Selection;
    // Described before anything is erased, since the selected item may be among those that go and
    // the notification still has to tell of it.
    TreeItemInfo oldInfo = InfoOf(*state, selected);
    // TVI_ROOT empties the whole tree; the parent is told only if something was selected.
    if (item == TVI_ROOT) {
        state->Items.clear();
        state->RootItems.clear();
        ControlChanged(tree);
        if (selected)
            ChangeSelection(tree, 0, std::move(oldInfo), TVC_UNKNOWN);
        return true;
    }
    TreeNode* node = state->Find(item);
    if (!node)
        return false;
    TreeItem parent = node->Parent;
    // The list exists for any stored item: its parent is either 0 or still in the map, because
    // children are erased together with their parent.
    std::vector<TreeItem>& siblings = *state->ChildrenOf(parent);
    auto position = std::find(siblings.begin(), siblings.end(), item);
    // Worked out before erasing, as IsWithin needs the Parent links of the nodes about to go.
    bool selectionGoes = selected && (selected == item || IsWithin(*state, selected, item));
    // The next sibling takes over the selection, else the previous one, else
    // the parent.
    TreeItem replacement = parent;
    // Of A, B and C, deleting B picks C and deleting C picks B; an only child leaves its parent,
    // and an only top-level item leaves 0. This is read before the erase below makes position
    // invalid.
    if (position + 1 != siblings.end())
        replacement = *(position + 1);
    else if (position != siblings.begin())
        replacement = *(position - 1);
    siblings.erase(position);
    EraseSubtree(*state, item);
    ControlChanged(tree);
    if (selectionGoes)
        ChangeSelection(tree, replacement, std::move(oldInfo), TVC_UNKNOWN);
    return true;
}

// Fills in only the fields asked for in Mask and leaves the others as the caller had them.
bool GetItem(WindowHandle tree, TreeItemInfo* info) {
    TreeViewState* state = StateOf(tree);
    if (!state || !info || !state->Find(info->Item))
        return false;
    TreeItemInfo all = InfoOf(*state, info->Item);
    if (info->Mask & TVIF_TEXT)
        info->Text = all.Text;
    if (info->Mask & TVIF_PARAM)
        info->Data = all.Data;
    if (info->Mask & TVIF_CHILDREN)
        info->Children = all.Children;
    if (info->Mask & TVIF_STATE) {
        // A StateMask of 0 asks for both the expanded and the selected bit.
        std::uint32_t mask = info->StateMask ? info->StateMask : all.StateMask;
        info->State = all.State & mask;
    }
    return true;
}

// Changes only the fields named in Mask. The expanded bit is stored as given, without the check
// for children that SetExpanded makes.
bool SetItem(WindowHandle tree, const TreeItemInfo* info) {
    TreeViewState* state = StateOf(tree);
    TreeNode* node = state && info ? state->Find(info->Item) : nullptr;
    if (!node)
        return false;
    if (info->Mask & TVIF_TEXT) {
        node->Text = info->Text;
        NotifyChange(tree, WindowChange::Text);
    }
    if (info->Mask & TVIF_PARAM)
        node->Data = info->Data;
    if (info->Mask & TVIF_CHILDREN)
        node->ChildCount = info->Children;
    // The selected bit is only a highlight elsewhere; the selection itself
    // changes through TVM_SELECTITEM.
    if ((info->Mask & TVIF_STATE) && (info->StateMask & TVIS_EXPANDED))
        node->Expanded = (info->State & TVIS_EXPANDED) != 0;
    ControlChanged(tree);
    return true;
}

// Answers whether the expansion changed.
bool SetExpanded(WindowHandle tree, TreeItem item, WParam action) {
    TreeViewState* state = StateOf(tree);
    TreeNode* node = state ? state->Find(item) : nullptr;
    if (!node)
        return false;
    bool expand;
    // TVE_TOGGLE is the collapse and expand bits together, so it also serves as the mask that
    // drops other flags. An action with neither bit reaches the default and is refused.
    switch (action & TVE_TOGGLE) {
    case TVE_EXPAND:
        expand = true;
        break;
    case TVE_COLLAPSE:
        expand = false;
        break;
    case TVE_TOGGLE:
        expand = !node->Expanded;
        break;
    default:
        return false;
    }
    // An item can be opened before its children are inserted if the program announced some with a
    // positive ChildCount; with -1 or 0 and no children it stays closed.
    if (expand && node->Children.empty() && node->ChildCount <= 0)
        return false;
    // Answering false here keeps TreeToggleByUser from sending TVN_ITEMEXPANDED when nothing
    // changed.
    if (node->Expanded == expand)
        return false;
    node->Expanded = expand;
    ControlChanged(tree);
    // A collapsed item cannot hide the selection: it takes it over.
    if (!expand && state->Selection && IsWithin(*state, state->Selection, item))
        ChangeSelection(tree, item, InfoOf(*state, state->Selection), TVC_UNKNOWN);
    return true;
}

bool SortChildren(WindowHandle tree, const TreeSort* sort) {
    TreeViewState* state = StateOf(tree);
    if (!state || !sort || !sort->Compare)
        return false;
    std::vector<TreeItem>* children = state->ChildrenOf(sort->Parent);
    if (!children)
        return false;
    // Sorted from a copy, so a callback that looks at the tree sees it whole.
    std::vector<std::pair<TreeItem, LParam>> order;
    for (TreeItem child : *children)
        order.emplace_back(child, state->Find(child)->Data);
    // Compare is given the items' data, not their handles. Items it calls equal keep their present
    // order, and grandchildren are not sorted.
    std::stable_sort(order.begin(), order.end(), [&](const auto& a, const auto& b) {
        return sort->Compare(a.second, b.second, sort->SortParam) < 0;
    });
    // The callback is the program's code and may have changed or destroyed the tree, so the state
    // and the child list are looked up again before anything is written.
    state = StateOf(tree);
    children = state ? state->ChildrenOf(sort->Parent) : nullptr;
    if (!children || children->size() != order.size())
        return false;
    std::vector<TreeItem> sorted;
    for (const auto& [item, data] : order)
        sorted.push_back(item);
    // Equal size is not enough: if the callback deleted one child and inserted another, the sorted
    // list would bring back a dead handle and lose the new one. In that case the children are left
    // as they are.
    if (!std::is_permutation(sorted.begin(), sorted.end(), children->begin()))
        return false;
    *children = std::move(sorted);
    ControlChanged(tree);
    return true;
}

TreeItem NextItem(WindowHandle tree, WParam relation, TreeItem item) {
    TreeViewState* state = StateOf(tree);
    if (!state)
        return 0;
    auto siblingOf = [&](int offset) -> TreeItem {
        const TreeNode* node = state->Find(item);
        if (!node)
            return 0;
        const std::vector<TreeItem>& siblings = *state->ChildrenOf(node->Parent);
        auto it = std::find(siblings.begin(), siblings.end(), item);
        // For the last of 3 siblings an offset of 1 gives index 3, which is out of range and
        // answers 0, meaning no such item.
        std::ptrdiff_t index = (it - siblings.begin()) + offset;
        if (index < 0 || index >= static_cast<std::ptrdiff_t>(siblings.size()))
            return 0;
        return siblings[static_cast<std::size_t>(index)];
    };
    switch (relation) {
    case TVGN_ROOT:
        return state->RootItems.empty() ? 0 : state->RootItems.front();
    case TVGN_NEXT:
        return siblingOf(1);
    case TVGN_PREVIOUS:
        return siblingOf(-1);
    case TVGN_PARENT: {
        const TreeNode* node = state->Find(item);
        return node ? node->Parent : 0;
    }
    case TVGN_CHILD: {
        // Handle 0 or TVI_ROOT answers the first top-level item here, as ChildrenOf takes both for
        // the top level.
        const std::vector<TreeItem>* children = state->ChildrenOf(item);
        return children && !children->empty() ? children->front() : 0;
    }
    case TVGN_CARET:
        return state->Selection;
    default:
        return 0;
    }
}

// Looks everything up again because collapsing may already have sent TVN_SELCHANGED, and its
// handler may have removed the item or the tree.
void SendExpanded(WindowHandle tree, TreeItem item) {
    TreeViewState* state = StateOf(tree);
    const TreeNode* node = state ? state->Find(item) : nullptr;
    if (!node)
        return;
    TreeNotify notify;
    notify.Header.Code = TVN_ITEMEXPANDED;
    notify.Action = node->Expanded ? TVE_EXPAND : TVE_COLLAPSE;
    notify.ItemNew = InfoOf(*state, item);
    SendNotifyToParent(tree, notify.Header);
}

} // namespace

void TreeSelectByUser(WindowHandle tree, TreeItem item) {
    TreeViewState* state = StateOf(tree);
    // IsShown also refuses unknown handles, so a user's click cannot select a hidden item or clear
    // the selection with 0.
    if (!state || !state->IsShown(item))
        return;
    SelectItem(tree, item, TVC_BYMOUSE);
}

void TreeToggleByUser(WindowHandle tree, TreeItem item) {
    TreeViewState* state = StateOf(tree);
    if (!state || !state->IsShown(item))
        return;
    if (SetExpanded(tree, item, TVE_TOGGLE))
        SendExpanded(tree, item);
}

namespace {

bool KeyPressed(WindowHandle tree, WParam virtualKey, WParam) {
    // Foreign keys are sorted out first, so the tree's own keys count as handled even when it has
    // no items to move among.
    switch (virtualKey) {
    case VK_UP:
    case VK_DOWN:
    case VK_HOME:
    case VK_END:
    case VK_LEFT:
    case VK_RIGHT:
        break;
    default:
        return false;
    }
    TreeViewState* state = StateOf(tree);
    if (!state)
        return true;
    std::vector<TreeViewState::ShownItem> shown = state->ShownItems();
    if (shown.empty())
        return true;
    // Stays at the end if nothing is selected or the selection is not shown; Up and Down then go
    // to the first row.
    auto current = std::find_if(shown.begin(), shown.end(),
                                [&](const auto& s) { return s.Item == state->Selection; });
    const TreeNode* node = state->Find(state->Selection);
    TreeItem target = 0;
    switch (virtualKey) {
    case VK_UP:
        target = current == shown.end()     ? shown.front().Item
                 : current == shown.begin() ? current->Item
                                            : (current - 1)->Item;
        break;
    case VK_DOWN:
        target = current == shown.end()       ? shown.front().Item
                 : current + 1 == shown.end() ? current->Item
                                              : (current + 1)->Item;
        break;
    case VK_HOME:
        target = shown.front().Item;
        break;
    case VK_END:
        target = shown.back().Item;
        break;
    case VK_LEFT:
        if (!node)
            return true;
        // Left first closes an expanded item and only on a closed one moves to the parent. At the
        // top level the parent is 0, so nothing moves.
        if (node->Expanded) {
            TreeToggleByUser(tree, state->Selection);
            return true;
        }
        target = node->Parent;
        break;
    case VK_RIGHT:
        if (!node)
            return true;
        // Right opens a closed item and on an open one moves to its first child. On an item
        // without children SetExpanded refuses and nothing happens.
        if (!node->Expanded) {
            TreeToggleByUser(tree, state->Selection);
            return true;
        }
        target = node->Children.empty() ? 0 : node->Children.front();
        break;
    default:
        return false;
    }
    // A target of 0 means there is nowhere to go, and one equal to the selection means the key ran
    // into the first or last row.
    if (target && target != state->Selection)
        SelectItem(tree, target, TVC_BYKEYBOARD);
    return true;
}

} // namespace

WindowClass TreeViewWindowClass() {
    return WindowClass{
        .Name = std::string(TreeViewClass), .Proc = TreeViewProc, .KeyPressed = KeyPressed};
}

LResult TreeViewProc(WindowHandle window, Message message, WParam wParam, LParam lParam) {
    switch (message) {
    case WM_CREATE:
        StateOf(window);
        return 0;
    case TVM_INSERTITEM:
        return Insert(window, reinterpret_cast<const TreeInsert*>(lParam));
    case TVM_DELETEITEM:
        return Delete(window, static_cast<TreeItem>(lParam)) ? 1 : 0;
    case TVM_GETNEXTITEM:
        return NextItem(window, wParam, static_cast<TreeItem>(lParam));
    case TVM_SELECTITEM:
        // Only the selection can be set this way; any other relation answers 0 and changes
        // nothing.
        if (wParam != TVGN_CARET)
            return 0;
        return SelectItem(window, static_cast<TreeItem>(lParam), TVC_UNKNOWN) ? 1 : 0;
    case TVM_GETITEM:
        return GetItem(window, reinterpret_cast<TreeItemInfo*>(lParam)) ? 1 : 0;
    case TVM_SETITEM:
        return SetItem(window, reinterpret_cast<const TreeItemInfo*>(lParam)) ? 1 : 0;
    case TVM_EXPAND: {
        // A program's own expansion tells nobody.
        TreeViewState* state = StateOf(window);
        if (!state || !state->Find(static_cast<TreeItem>(lParam)))
            return 0;
        // The answer says that the item exists, not that its expansion changed. A collapse that
        // takes over the selection still sends TVN_SELCHANGED.
        SetExpanded(window, static_cast<TreeItem>(lParam), wParam);
        return 1;
    }
    case TVM_GETCOUNT: {
        TreeViewState* state = StateOf(window);
        // Counts every item, including those hidden under collapsed ones.
        return state ? static_cast<LResult>(state->Items.size()) : 0;
    }
    case TVM_SORTCHILDRENCB:
        return SortChildren(window, reinterpret_cast<const TreeSort*>(lParam)) ? 1 : 0;
    case WM_LBUTTONDOWN:
        // Which item is under the mouse is the backend's to work out.
        if (GetFocus() != window)
            SetFocus(window);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        ControlChanged(window);
        return 0;
    default:
        return DefaultWindowProc(window, message, wParam, lParam);
    }
}

} // namespace platform::detail
