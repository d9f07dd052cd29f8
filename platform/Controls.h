// Data carried by control messages, and typed helpers over SendMessage for the
// built-in controls. Each helper sends exactly the message named beside it, so
// a control answers the same whichever way it is addressed.
#pragma once

#include "platform/Messages.h"
#include "platform/Types.h"

#include <string>
#include <string_view>

namespace platform {

// TVM_GETITEM / TVM_SETITEM (lParam points at it) and inside TVM_INSERTITEM.
// Mask selects the fields that are read or written (TVIF_TEXT, TVIF_PARAM,
// TVIF_CHILDREN, TVIF_STATE).
struct TreeItemInfo {
    std::uint32_t Mask = 0;
    TreeItem Item = 0;
    std::uint32_t State = 0;
    std::uint32_t StateMask = 0;
    std::string Text;
    LParam Data = 0;
    int Children = 0;
};

// TVM_INSERTITEM (lParam points at it); answers the new item, 0 on failure.
struct TreeInsert {
    TreeItem Parent = TVI_ROOT;
    TreeItem InsertAfter = TVI_LAST;
    TreeItemInfo Item;
};

// WM_NOTIFY from a tree view (TVN_SELCHANGED and friends).
struct TreeNotify {
    NotifyHeader Header;
    std::uint32_t Action = TVC_UNKNOWN;
    TreeItemInfo ItemOld;
    TreeItemInfo ItemNew;
};

// TVM_SORTCHILDRENCB (lParam points at it). Compare answers <0 when the first
// item's datum goes before the second's, >0 after, 0 when equal; equal items
// keep their order.
using TreeCompare = int (*)(LParam first, LParam second, LParam sortParam);
struct TreeSort {
    TreeItem Parent = 0;
    TreeCompare Compare = nullptr;
    LParam SortParam = 0;
};

// Buttons (BM_GETCHECK, BM_SETCHECK, BM_SETIMAGE with IMAGE_BITMAP).
bool ButtonIsChecked(WindowHandle button);
void ButtonSetCheck(WindowHandle button, bool checked);
void ButtonSetImage(WindowHandle button, ImageHandle image);

// Trackbars (TBM_SETRANGE with redraw, TBM_SETPOS with redraw, TBM_GETPOS).
void TrackbarSetRange(WindowHandle trackbar, int minimum, int maximum);
void TrackbarSetPos(WindowHandle trackbar, int position);
int TrackbarGetPos(WindowHandle trackbar);
int TrackbarGetMin(WindowHandle trackbar);
int TrackbarGetMax(WindowHandle trackbar);

// Combo boxes (CB_* messages); indices are 0-based, -1 is none.
int ComboAddString(WindowHandle combo, std::string_view text);
void ComboResetContent(WindowHandle combo);
int ComboGetCount(WindowHandle combo);
int ComboGetCurSel(WindowHandle combo);
int ComboSetCurSel(WindowHandle combo, int index);
std::string ComboGetText(WindowHandle combo, int index);
LParam ComboGetItemData(WindowHandle combo, int index);
void ComboSetItemData(WindowHandle combo, int index, LParam data);
bool ComboIsDropped(WindowHandle combo);

// List boxes (LB_* messages).
int ListAddString(WindowHandle list, std::string_view text);
void ListResetContent(WindowHandle list);
int ListDeleteString(WindowHandle list, int index);
int ListGetCount(WindowHandle list);
int ListGetCurSel(WindowHandle list);
int ListSetCurSel(WindowHandle list, int index);
std::string ListGetText(WindowHandle list, int index);
LParam ListGetItemData(WindowHandle list, int index);
void ListSetItemData(WindowHandle list, int index, LParam data);

// Tree views (TVM_* messages).
TreeItem TreeInsertItem(WindowHandle tree, TreeItem parent, TreeItem insertAfter,
                        std::string_view text, LParam data, int children);
bool TreeDeleteItem(WindowHandle tree, TreeItem item);
TreeItem TreeGetRoot(WindowHandle tree);
TreeItem TreeGetChild(WindowHandle tree, TreeItem item);
TreeItem TreeGetNextSibling(WindowHandle tree, TreeItem item);
TreeItem TreeGetParent(WindowHandle tree, TreeItem item);
TreeItem TreeGetSelection(WindowHandle tree);
bool TreeSelectItem(WindowHandle tree, TreeItem item);
LParam TreeGetItemData(WindowHandle tree, TreeItem item);
std::string TreeGetItemText(WindowHandle tree, TreeItem item);
int TreeGetChildCount(WindowHandle tree, TreeItem item);
bool TreeSetChildCount(WindowHandle tree, TreeItem item, int children);
bool TreeIsExpanded(WindowHandle tree, TreeItem item);
bool TreeExpand(WindowHandle tree, TreeItem item, WParam action);
bool TreeSortChildren(WindowHandle tree, TreeItem parent, TreeCompare compare, LParam sortParam);
int TreeGetCount(WindowHandle tree);

} // namespace platform
