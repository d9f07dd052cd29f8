// Typed helpers over the control messages.
#include "platform/Controls.h"

#include "platform/Window.h"

#include <string>

namespace platform {
namespace {

// Lends the string's own buffer, so the string must stay alive and unchanged until the message has
// been answered.
LParam TextParam(const std::string& text) {
    return reinterpret_cast<LParam>(text.c_str());
}

// Widens through a signed type first, so a negative index such as -1 (none) keeps its sign across
// the full width of the parameter.
WParam IndexParam(int index) {
    return static_cast<WParam>(static_cast<std::intptr_t>(index));
}

// Reads an entry's text with the ...TEXTLEN message first, as the text
// message itself takes no buffer size.
std::string EntryText(WindowHandle control, Message lengthMessage, Message textMessage, int index) {
    // A length of zero and a negative error answer both end here as an empty string, so callers
    // cannot tell an empty entry from a bad index.
    LResult length = SendMessage(control, lengthMessage, IndexParam(index), 0);
    if (length <= 0)
        return {};
    // One more than the length, for the terminating null: a five-character entry gets a six-byte
    // buffer.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    // The answer is the number of characters copied. Cutting the string to it drops the spare
    // null, and a negative answer gives an empty string.
    LResult got =
        SendMessage(control, textMessage, IndexParam(index), reinterpret_cast<LParam>(text.data()));
    text.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
    return text;
}

// Asks the tree for the fields named in mask; the tree fills in the local structure during the
// call. A failed request gives a default TreeItemInfo, so the getters built on this answer 0, an
// empty text or false for an item the tree does not know.
TreeItemInfo GetTreeItem(WindowHandle tree, TreeItem item, std::uint32_t mask,
                         std::uint32_t stateMask = 0) {
    TreeItemInfo info;
    info.Mask = mask;
    info.Item = item;
    // Names the state bits of interest; it matters only when mask holds TVIF_STATE.
    info.StateMask = stateMask;
    if (!SendMessage(tree, TVM_GETITEM, 0, reinterpret_cast<LParam>(&info)))
        return TreeItemInfo{};
    return info;
}

} // namespace

// Compares with BST_CHECKED rather than testing for nonzero, so a button in some other state than
// checked counts as not checked.
bool ButtonIsChecked(WindowHandle button) {
    return SendMessage(button, BM_GETCHECK, 0, 0) == BST_CHECKED;
}
void ButtonSetCheck(WindowHandle button, bool checked) {
    SendMessage(button, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}
// The image handle itself travels in lParam, not a pointer to it, and wParam says which kind of
// image it is.
void ButtonSetImage(WindowHandle button, ImageHandle image) {
    SendMessage(button, BM_SETIMAGE, IMAGE_BITMAP, static_cast<LParam>(image));
}

// Both ends share the one lParam, minimum first; the 1 in wParam asks for the redraw.
void TrackbarSetRange(WindowHandle trackbar, int minimum, int maximum) {
    SendMessage(trackbar, TBM_SETRANGE, 1, MakeLParam(minimum, maximum));
}
void TrackbarSetPos(WindowHandle trackbar, int position) {
    SendMessage(trackbar, TBM_SETPOS, 1, position);
}
int TrackbarGetPos(WindowHandle trackbar) {
    return static_cast<int>(SendMessage(trackbar, TBM_GETPOS, 0, 0));
}
int TrackbarGetMin(WindowHandle trackbar) {
    return static_cast<int>(SendMessage(trackbar, TBM_GETRANGEMIN, 0, 0));
}
int TrackbarGetMax(WindowHandle trackbar) {
    return static_cast<int>(SendMessage(trackbar, TBM_GETRANGEMAX, 0, 0));
}

// The message carries only a pointer and no length, while a string_view need not end in a null.
// The copy supplies the terminator and lives until SendMessage has returned. The answer is the
// message's own, normally the new entry's index.
int ComboAddString(WindowHandle combo, std::string_view text) {
    std::string copy(text);
    return static_cast<int>(SendMessage(combo, CB_ADDSTRING, 0, TextParam(copy)));
}
void ComboResetContent(WindowHandle combo) {
    SendMessage(combo, CB_RESETCONTENT, 0, 0);
}
int ComboGetCount(WindowHandle combo) {
    return static_cast<int>(SendMessage(combo, CB_GETCOUNT, 0, 0));
}
int ComboGetCurSel(WindowHandle combo) {
    return static_cast<int>(SendMessage(combo, CB_GETCURSEL, 0, 0));
}
int ComboSetCurSel(WindowHandle combo, int index) {
    return static_cast<int>(SendMessage(combo, CB_SETCURSEL, IndexParam(index), 0));
}
// Goes through EntryText, so a bad index gives an empty string rather than an error.
std::string ComboGetText(WindowHandle combo, int index) {
    return EntryText(combo, CB_GETLBTEXTLEN, CB_GETLBTEXT, index);
}
LParam ComboGetItemData(WindowHandle combo, int index) {
    return SendMessage(combo, CB_GETITEMDATA, IndexParam(index), 0);
}
void ComboSetItemData(WindowHandle combo, int index, LParam data) {
    SendMessage(combo, CB_SETITEMDATA, IndexParam(index), data);
}
bool ComboIsDropped(WindowHandle combo) {
    return SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0) != 0;
}

// Copies the text for the same reason as ComboAddString: the list box needs a null-terminated
// string.
int ListAddString(WindowHandle list, std::string_view text) {
    std::string copy(text);
    return static_cast<int>(SendMessage(list, LB_ADDSTRING, 0, TextParam(copy)));
}
void ListResetContent(WindowHandle list) {
    SendMessage(list, LB_RESETCONTENT, 0, 0);
}
int ListDeleteString(WindowHandle list, int index) {
    return static_cast<int>(SendMessage(list, LB_DELETESTRING, IndexParam(index), 0));
}
int ListGetCount(WindowHandle list) {
    return static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
}
int ListGetCurSel(WindowHandle list) {
    return static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0));
}
int ListSetCurSel(WindowHandle list, int index) {
    return static_cast<int>(SendMessage(list, LB_SETCURSEL, IndexParam(index), 0));
}
std::string ListGetText(WindowHandle list, int index) {
    return EntryText(list, LB_GETTEXTLEN, LB_GETTEXT, index);
}
LParam ListGetItemData(WindowHandle list, int index) {
    return SendMessage(list, LB_GETITEMDATA, IndexParam(index), 0);
}
void ListSetItemData(WindowHandle list, int index, LParam data) {
    SendMessage(list, LB_SETITEMDATA, IndexParam(index), data);
}

// The mask lists text, datum and child count, so the tree takes those three from the structure and
// no state. Text is held as a std::string inside the structure, so no separate terminated copy is
// needed. The structure is local and is valid only for the length of the call.
TreeItem TreeInsertItem(WindowHandle tree, TreeItem parent, TreeItem insertAfter,
                        std::string_view text, LParam data, int children) {
    TreeInsert insert;
    insert.Parent = parent;
    insert.InsertAfter = insertAfter;
    insert.Item.Mask = TVIF_TEXT | TVIF_PARAM | TVIF_CHILDREN;
    insert.Item.Text = std::string(text);
    insert.Item.Data = data;
    insert.Item.Children = children;
    return static_cast<TreeItem>(
        SendMessage(tree, TVM_INSERTITEM, 0, reinterpret_cast<LParam>(&insert)));
}
bool TreeDeleteItem(WindowHandle tree, TreeItem item) {
    return SendMessage(tree, TVM_DELETEITEM, 0, static_cast<LParam>(item)) != 0;
}
// The five lookups from here to TreeGetSelection share one message: wParam names the relation and
// lParam the item to start from. Root and selection belong to the whole tree and so pass 0 for the
// item.
TreeItem TreeGetRoot(WindowHandle tree) {
    return static_cast<TreeItem>(SendMessage(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
}
TreeItem TreeGetChild(WindowHandle tree, TreeItem item) {
    return static_cast<TreeItem>(
        SendMessage(tree, TVM_GETNEXTITEM, TVGN_CHILD, static_cast<LParam>(item)));
}
TreeItem TreeGetNextSibling(WindowHandle tree, TreeItem item) {
    return static_cast<TreeItem>(
        SendMessage(tree, TVM_GETNEXTITEM, TVGN_NEXT, static_cast<LParam>(item)));
}
TreeItem TreeGetParent(WindowHandle tree, TreeItem item) {
    return static_cast<TreeItem>(
        SendMessage(tree, TVM_GETNEXTITEM, TVGN_PARENT, static_cast<LParam>(item)));
}
TreeItem TreeGetSelection(WindowHandle tree) {
    return static_cast<TreeItem>(SendMessage(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
}
bool TreeSelectItem(WindowHandle tree, TreeItem item) {
    return SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, static_cast<LParam>(item)) != 0;
}
// Answers 0 both for an item whose datum is 0 and for a failed request.
LParam TreeGetItemData(WindowHandle tree, TreeItem item) {
    return GetTreeItem(tree, item, TVIF_PARAM).Data;
}
std::string TreeGetItemText(WindowHandle tree, TreeItem item) {
    return GetTreeItem(tree, item, TVIF_TEXT).Text;
}
int TreeGetChildCount(WindowHandle tree, TreeItem item) {
    return GetTreeItem(tree, item, TVIF_CHILDREN).Children;
}
// The mask holds TVIF_CHILDREN alone, which keeps the empty text and zero datum of this fresh
// structure from replacing those of the item.
bool TreeSetChildCount(WindowHandle tree, TreeItem item, int children) {
    TreeItemInfo info;
    info.Mask = TVIF_CHILDREN;
    info.Item = item;
    info.Children = children;
    return SendMessage(tree, TVM_SETITEM, 0, reinterpret_cast<LParam>(&info)) != 0;
}
// The bit is named twice: once to ask the tree for it, and once to pick it out of the answer. A
// failed request has State 0 and so reads as collapsed.
bool TreeIsExpanded(WindowHandle tree, TreeItem item) {
    return (GetTreeItem(tree, item, TVIF_STATE, TVIS_EXPANDED).State & TVIS_EXPANDED) != 0;
}
bool TreeExpand(WindowHandle tree, TreeItem item, WParam action) {
    return SendMessage(tree, TVM_EXPAND, action, static_cast<LParam>(item)) != 0;
}
// The structure is local, so it serves only while the message is being handled. sortParam comes
// back unchanged as the third argument of compare.
bool TreeSortChildren(WindowHandle tree, TreeItem parent, TreeCompare compare, LParam sortParam) {
    TreeSort sort;
    sort.Parent = parent;
    sort.Compare = compare;
    sort.SortParam = sortParam;
    return SendMessage(tree, TVM_SORTCHILDRENCB, 0, reinterpret_cast<LParam>(&sort)) != 0;
}
int TreeGetCount(WindowHandle tree) {
    return static_cast<int>(SendMessage(tree, TVM_GETCOUNT, 0, 0));
}

} // namespace platform
