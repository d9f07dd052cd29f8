// Tree views: insertion, navigation, selection and its notifications,
// deletion, sorting and expansion.
#include "ControlsFixture.h"

#include <map>
#include <set>

namespace controls_test {
namespace {

// Builds small trees through Add, drives them either by program calls such as TreeSelectItem and
// TreeExpand or by user input such as SelectTreeItem, ToggleTreeItem and PressKey, and then
// compares the control's state with the notifications the fixture recorded. The two routes are
// kept apart because they report differently: the Action field tells who made a change, and
// program expansion sends nothing at all. Recorded events pile up during a test, so tests that
// judge one step clear Events() just before it.
class TreeTest : public ControlsTest {
  protected:
    WindowHandle Tree() const { return Item(TreeId); }
    TreeItem Add(TreeItem parent, const char* text, LParam data = 0, TreeItem after = TVI_LAST) {
        return TreeInsertItem(Tree(), parent, after, text, data, 0);
    }
    // Follows the sibling links from the first child, so the texts come out in the tree's current
    // order. A parent of 0 stands for the top level, where TreeGetRoot supplies the first item; a
    // parent without children gives an empty list.
    std::vector<std::string> ChildTexts(TreeItem parent) {
        std::vector<std::string> texts;
        TreeItem child = parent ? TreeGetChild(Tree(), parent) : TreeGetRoot(Tree());
        for (; child; child = TreeGetNextSibling(Tree(), child))
            texts.push_back(TreeGetItemText(Tree(), child));
        return texts;
    }
    // Keeps the recorded order and leaves out other tree notifications such as TVN_ITEMEXPANDED,
    // so a test can count selection changes even after expanding items.
    std::vector<Event> SelChanges() {
        std::vector<Event> out;
        for (const Event& e : EventsOf(WM_NOTIFY, TreeId))
            if (e.Code == TVN_SELCHANGED)
                out.push_back(e);
        return out;
    }
};

TEST_F(TreeTest, InsertsFirstLastAndAfterAnItem) {
    TreeItem b = Add(TVI_ROOT, "b");
    Add(TVI_ROOT, "d");
    Add(TVI_ROOT, "a", 0, TVI_FIRST);
    // Inserting after b must put c ahead of d, which is already there; appending would give a, b,
    // d, c.
    Add(TVI_ROOT, "c", 0, b);
    EXPECT_EQ(ChildTexts(0), (std::vector<std::string>{"a", "b", "c", "d"}));
    TreeItem child = Add(b, "child", 7);
    EXPECT_EQ(TreeGetParent(Tree(), child), b);
    EXPECT_EQ(TreeGetParent(Tree(), b), 0);
    EXPECT_EQ(TreeGetItemData(Tree(), child), 7);
    EXPECT_EQ(TreeGetCount(Tree()), 5);
    // TVI_FIRST put a ahead of b, so the item before b is also the first top-level item.
    EXPECT_EQ(SendMessage(Tree(), TVM_GETNEXTITEM, TVGN_PREVIOUS, b), TreeGetRoot(Tree()));
    // No item has the handle 9999. An unknown parent makes the insertion fail with 0.
    EXPECT_EQ(TreeInsertItem(Tree(), 9999, TVI_LAST, "orphan", 0, 0), 0);
    EXPECT_TRUE(Events().empty());
}

TEST_F(TreeTest, HandlesAreNeverReused) {
    std::set<TreeItem> seen;
    for (int round = 0; round < 3; ++round) {
        TreeItem item = Add(TVI_ROOT, "x");
        // insert().second is false if the handle was seen in an earlier round. The item is deleted
        // at the end of each round, so a tree that recycled handles would be caught here.
        EXPECT_TRUE(seen.insert(item).second);
        TreeDeleteItem(Tree(), item);
        // A handle kept after its item is deleted reads as empty text and cannot be selected.
        EXPECT_EQ(TreeGetItemText(Tree(), item), "");
        EXPECT_FALSE(TreeSelectItem(Tree(), item));
    }
}

TEST_F(TreeTest, ProgramSelectionNotifiesOncePerChange) {
    TreeItem a = Add(TVI_ROOT, "a", 10);
    TreeItem b = Add(TVI_ROOT, "b", 20);
    EXPECT_TRUE(TreeSelectItem(Tree(), a));
    // Selecting the item that is already selected succeeds but is no change, so the three calls
    // give two notifications.
    EXPECT_TRUE(TreeSelectItem(Tree(), a));
    EXPECT_TRUE(TreeSelectItem(Tree(), b));
    std::vector<Event> changes = SelChanges();
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].Tree.Action, TVC_UNKNOWN);
    EXPECT_EQ(changes[0].Tree.ItemOld.Item, 0);
    EXPECT_EQ(changes[0].Tree.ItemNew.Item, a);
    EXPECT_EQ(changes[1].Tree.ItemOld.Item, a);
    EXPECT_EQ(changes[1].Tree.ItemNew.Item, b);
    EXPECT_EQ(changes[1].Tree.ItemNew.Data, 20);
    // The control has already moved its selection when the parent is told, so a handler that asks
    // for the selection gets the new item.
    EXPECT_EQ(changes[1].SelectionSeen, b);
    EXPECT_EQ(TreeGetSelection(Tree()), b);
}

TEST_F(TreeTest, UserSelectionIsByMouseAndOnlyReachesShownItems) {
    TreeItem parent = Add(TVI_ROOT, "parent");
    TreeItem child = Add(parent, "child");
    TreeSetChildCount(Tree(), parent, 1);
    SelectTreeItem(Tree(), child);
    EXPECT_EQ(TreeGetSelection(Tree()), 0) << "a collapsed item's child is not on screen";
    ToggleTreeItem(Tree(), parent);
    EXPECT_TRUE(TreeIsExpanded(Tree(), parent));
    SelectTreeItem(Tree(), child);
    EXPECT_EQ(TreeGetSelection(Tree()), child);
    std::vector<Event> changes = SelChanges();
    // This one change comes from the second click. The first attempt, on the hidden child, neither
    // selected nor notified.
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].Tree.Action, TVC_BYMOUSE);
    EXPECT_EQ(GetFocus(), Tree());
}

TEST_F(TreeTest, DeletingTheSelectionSelectsAnotherItem) {
    // Siblings a, b, c under the root; b has child b1.
    struct Case {
        const char* Deleted;
        const char* Selected;
        const char* NewSelection; // nullptr: none
    };
    // The last case shows that the search starts from the deleted item, not from the selected one:
    // with b1 selected and b deleted, the selection goes to c, the next sibling of b.
    const Case cases[] = {
        {"b", "b", "c"},   // the next sibling
        {"c", "c", "b"},   // else the previous one
        {"b1", "b1", "b"}, // else the parent
        {"b", "b1", "c"},  // the selection inside a deleted subtree
    };
    for (const Case& c : cases) {
        // Empties the tree left by the case before. Any notification this causes is dropped by the
        // clear below.
        TreeDeleteItem(Tree(), TVI_ROOT);
        std::map<std::string, TreeItem> items;
        items["a"] = Add(TVI_ROOT, "a", 1);
        items["b"] = Add(TVI_ROOT, "b", 2);
        items["c"] = Add(TVI_ROOT, "c", 3);
        items["b1"] = Add(items["b"], "b1", 4);
        TreeExpand(Tree(), items["b"], TVE_EXPAND);
        TreeSelectItem(Tree(), items[c.Selected]);
        Events().clear();
        ASSERT_TRUE(TreeDeleteItem(Tree(), items[c.Deleted]));
        std::vector<Event> changes = SelChanges();
        ASSERT_EQ(changes.size(), 1u) << c.Deleted;
        TreeItem expected = items[c.NewSelection];
        EXPECT_EQ(changes[0].Tree.Action, TVC_UNKNOWN);
        EXPECT_EQ(changes[0].Tree.ItemOld.Item, items[c.Selected]);
        EXPECT_EQ(changes[0].Tree.ItemNew.Item, expected) << c.Deleted;
        EXPECT_EQ(changes[0].Tree.ItemNew.Data, TreeGetItemData(Tree(), expected));
        // The deleted items are gone by the time the parent hears of it.
        EXPECT_EQ(changes[0].SelectionSeen, expected);
        // The count seen by the parent is already the final one. Deleting b takes b1 along, so the
        // four items are two by then.
        EXPECT_EQ(changes[0].CountSeen, TreeGetCount(Tree()));
        EXPECT_EQ(TreeGetSelection(Tree()), expected);
    }
}

TEST_F(TreeTest, DeletingTheLastItemLeavesNoSelectionAndSaysSo) {
    TreeItem only = Add(TVI_ROOT, "only");
    TreeSelectItem(Tree(), only);
    Events().clear();
    TreeDeleteItem(Tree(), only);
    std::vector<Event> changes = SelChanges();
    ASSERT_EQ(changes.size(), 1u);
    // With no sibling or parent to fall back on, the change is still reported, with 0 as the new
    // item.
    EXPECT_EQ(changes[0].Tree.ItemNew.Item, 0);
    EXPECT_EQ(TreeGetSelection(Tree()), 0);
    EXPECT_EQ(TreeGetCount(Tree()), 0);
}

TEST_F(TreeTest, DeletingAllItemsWithASelectionSaysSo) {
    TreeItem a = Add(TVI_ROOT, "a");
    Add(a, "a1");
    TreeSelectItem(Tree(), a);
    Events().clear();
    EXPECT_TRUE(TreeDeleteItem(Tree(), TVI_ROOT));
    // Clearing the whole tree reports one change, straight to no selection, without passing
    // through a1 or other items on the way.
    ASSERT_EQ(SelChanges().size(), 1u);
    EXPECT_EQ(SelChanges()[0].Tree.ItemNew.Item, 0);
    EXPECT_EQ(TreeGetCount(Tree()), 0);
    EXPECT_EQ(TreeGetRoot(Tree()), 0);
}

TEST_F(TreeTest, DeletingAnUnselectedItemSendsNothingAndTakesItsSubtree) {
    TreeItem a = Add(TVI_ROOT, "a");
    TreeItem b = Add(TVI_ROOT, "b");
    TreeItem b1 = Add(b, "b1");
    Add(b1, "b11");
    TreeSelectItem(Tree(), a);
    Events().clear();
    TreeDeleteItem(Tree(), b);
    EXPECT_TRUE(SelChanges().empty());
    EXPECT_EQ(TreeGetCount(Tree()), 1);
    // The subtree went with b, so the handle of b1 is dead too.
    EXPECT_EQ(TreeGetItemText(Tree(), b1), "");
    EXPECT_FALSE(TreeDeleteItem(Tree(), b));
    EXPECT_FALSE(TreeDeleteItem(Tree(), 0)) << "none is not every item";
    // Neither failed call may have touched a, the one item left.
    EXPECT_EQ(TreeGetCount(Tree()), 1);
}

// Receives the data of two items, not their handles, and the last argument of TreeSortChildren as
// reverse. Integer division drops the units: 11 and 12 both become 1 and compare as 0, while 30
// against 20 gives 1, or -1 reversed.
int CompareData(LParam first, LParam second, LParam reverse) {
    int order = (first / 10 > second / 10) - (first / 10 < second / 10);
    return reverse ? -order : order;
}

TEST_F(TreeTest, SortingChildrenIsStableAndComparesItemData) {
    TreeItem parent = Add(TVI_ROOT, "parent");
    // Sorted by tens; equal tens keep their order.
    const std::pair<const char*, LParam> children[] = {
        {"30", 30}, {"10a", 11}, {"20", 20}, {"10b", 12}, {"10c", 10}};
    for (auto [text, data] : children)
        Add(parent, text, data);
    Add(TVI_ROOT, "other", 0);
    EXPECT_TRUE(TreeSortChildren(Tree(), parent, CompareData, 0));
    EXPECT_EQ(ChildTexts(parent), (std::vector<std::string>{"10a", "10b", "10c", "20", "30"}));
    // Reversing negates the order, and an equal 0 stays 0. The tens therefore remain 10a, 10b,
    // 10c; simply turning the list round would give 10c, 10b, 10a.
    EXPECT_TRUE(TreeSortChildren(Tree(), parent, CompareData, 1));
    EXPECT_EQ(ChildTexts(parent), (std::vector<std::string>{"30", "20", "10a", "10b", "10c"}));
    EXPECT_EQ(ChildTexts(0), (std::vector<std::string>{"parent", "other"}));
    EXPECT_TRUE(Events().empty());
}

TEST_F(TreeTest, ItemFieldsFollowTheirMasks) {
    TreeItem item = Add(TVI_ROOT, "old", 5);
    TreeItemInfo set;
    set.Mask = TVIF_TEXT;
    set.Item = item;
    set.Text = "new";
    set.Data = 99; // not in the mask
    ASSERT_TRUE(SendMessage(Tree(), TVM_SETITEM, 0, reinterpret_cast<LParam>(&set)));
    EXPECT_EQ(TreeGetItemText(Tree(), item), "new");
    // Data keeps its 5 because only fields named in the mask are written, even when others are
    // filled in.
    EXPECT_EQ(TreeGetItemData(Tree(), item), 5);
    EXPECT_EQ(TreeGetChildCount(Tree(), item), 0);
    // The child count is a stored value, not a tally: it accepts 3 although the item has no
    // children.
    EXPECT_TRUE(TreeSetChildCount(Tree(), item, 3));
    EXPECT_EQ(TreeGetChildCount(Tree(), item), 3);

    TreeSelectItem(Tree(), item);
    TreeItemInfo get;
    get.Mask = TVIF_STATE;
    get.Item = item;
    get.StateMask = TVIS_SELECTED | TVIS_EXPANDED;
    ASSERT_TRUE(SendMessage(Tree(), TVM_GETITEM, 0, reinterpret_cast<LParam>(&get)));
    // Both bits were asked for, but the item is not expanded, so only the selected bit comes back.
    EXPECT_EQ(get.State, TVIS_SELECTED);
    get.Item = 0;
    EXPECT_FALSE(SendMessage(Tree(), TVM_GETITEM, 0, reinterpret_cast<LParam>(&get)));
}

TEST_F(TreeTest, ProgramExpansionSendsNothingUserExpansionNotifies) {
    TreeItem parent = Add(TVI_ROOT, "parent");
    TreeItem leaf = Add(TVI_ROOT, "leaf");
    Add(parent, "child");
    EXPECT_TRUE(TreeExpand(Tree(), parent, TVE_EXPAND));
    EXPECT_TRUE(TreeIsExpanded(Tree(), parent));
    TreeExpand(Tree(), parent, TVE_COLLAPSE);
    EXPECT_FALSE(TreeIsExpanded(Tree(), parent));
    TreeExpand(Tree(), leaf, TVE_EXPAND);
    EXPECT_FALSE(TreeIsExpanded(Tree(), leaf)) << "nothing to expand";
    EXPECT_TRUE(Events().empty());

    ToggleTreeItem(Tree(), parent);
    std::vector<Event> notes = EventsOf(WM_NOTIFY, TreeId);
    // This counts every notification from the tree, so it also shows that the toggle changed no
    // selection.
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].Code, TVN_ITEMEXPANDED);
    EXPECT_EQ(notes[0].Tree.Action, TVE_EXPAND);
    EXPECT_EQ(notes[0].Tree.ItemNew.Item, parent);
}

TEST_F(TreeTest, CollapsingAboveTheSelectionSelectsTheCollapsedItem) {
    TreeItem parent = Add(TVI_ROOT, "parent");
    TreeItem child = Add(parent, "child");
    ToggleTreeItem(Tree(), parent);
    SelectTreeItem(Tree(), child);
    Events().clear();
    // Collapsing hides the selected child. The selection moves up to the collapsed item, so it
    // does not stay on an item that is not shown.
    ToggleTreeItem(Tree(), parent);
    EXPECT_EQ(TreeGetSelection(Tree()), parent);
    ASSERT_EQ(SelChanges().size(), 1u);
    EXPECT_EQ(SelChanges()[0].Tree.ItemNew.Item, parent);
}

TEST_F(TreeTest, ExpandButtonFollowsTheChildCount) {
    TreeItem item = Add(TVI_ROOT, "item");
    Add(item, "child");
    // TreeInsertItem gives a child count of 0: no button until it is set.
    EXPECT_EQ(TreeGetChildCount(Tree(), item), 0);
    // The stored count is still 0 here, so opening must go by the real child and not by that
    // count.
    ToggleTreeItem(Tree(), item);
    EXPECT_TRUE(TreeIsExpanded(Tree(), item)) << "a double click still opens real children";
}

TEST_F(TreeTest, ArrowKeysWalkTheShownItems) {
    TreeItem a = Add(TVI_ROOT, "a");
    TreeItem a1 = Add(a, "a1");
    TreeItem b = Add(TVI_ROOT, "b");
    // PressKey names no window. Selecting by mouse also puts the focus on the tree.
    SelectTreeItem(Tree(), a);
    PressKey(VK_DOWN);
    EXPECT_EQ(TreeGetSelection(Tree()), b) << "a is collapsed";
    PressKey(VK_UP);
    // The first Right opens a; the second, with a open, steps into its first child. Left on the
    // childless a1 goes back to its parent.
    PressKey(VK_RIGHT);
    EXPECT_TRUE(TreeIsExpanded(Tree(), a));
    PressKey(VK_RIGHT);
    EXPECT_EQ(TreeGetSelection(Tree()), a1);
    PressKey(VK_LEFT);
    EXPECT_EQ(TreeGetSelection(Tree()), a);
    // Skips the opening change from nothing to a, which was made by mouse. The later move from b
    // back to a has b as its old item, so it is still checked.
    for (const Event& e : SelChanges())
        if (e.Tree.ItemNew.Item != a || e.Tree.ItemOld.Item != 0) {
            EXPECT_EQ(e.Tree.Action, TVC_BYKEYBOARD);
        }
}

} // namespace
} // namespace controls_test
