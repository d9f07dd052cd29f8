// Message, notification, style and flag values, and the header of every
// notification's data. The numbers are the ones the Windows documentation
// gives, so procedures written against those messages keep their meaning
// here.
#pragma once

#include "platform/Types.h"

namespace platform {

// Window messages.
inline constexpr Message WM_NULL = 0x0000;
inline constexpr Message WM_CREATE = 0x0001;
inline constexpr Message WM_DESTROY = 0x0002;
inline constexpr Message WM_MOVE = 0x0003;
inline constexpr Message WM_SIZE = 0x0005;
inline constexpr Message WM_ACTIVATE = 0x0006;
inline constexpr Message WM_SETFOCUS = 0x0007;
inline constexpr Message WM_KILLFOCUS = 0x0008;
inline constexpr Message WM_ENABLE = 0x000A;
inline constexpr Message WM_SETTEXT = 0x000C;
inline constexpr Message WM_GETTEXT = 0x000D;
inline constexpr Message WM_GETTEXTLENGTH = 0x000E;
inline constexpr Message WM_PAINT = 0x000F;
// A request rather than the end of the window: the popup menu's procedure answers it by dismissing
// the menu, and the window is destroyed later.
inline constexpr Message WM_CLOSE = 0x0010;
inline constexpr Message WM_QUIT = 0x0012;
inline constexpr Message WM_ERASEBKGND = 0x0014;
inline constexpr Message WM_SHOWWINDOW = 0x0018;
// Carries the TVN_ codes of tree views, whereas the BN_, EN_, CBN_ and LBN_ codes travel in
// WM_COMMAND.
inline constexpr Message WM_NOTIFY = 0x004E;
inline constexpr Message WM_CONTEXTMENU = 0x007B;
inline constexpr Message WM_SETICON = 0x0080;
inline constexpr Message WM_NCDESTROY = 0x0082;
inline constexpr Message WM_KEYDOWN = 0x0100;
inline constexpr Message WM_KEYUP = 0x0101;
inline constexpr Message WM_CHAR = 0x0102;
// lParam hands the dialog its creation parameter; for a message box that is the address of its
// BoxParams.
inline constexpr Message WM_INITDIALOG = 0x0110;
// The low word of wParam is the id and the high word the notification code. A menu choice is
// posted with code 0, the same as BN_CLICKED, so id and code alone do not tell it from a button
// with that id.
inline constexpr Message WM_COMMAND = 0x0111;
inline constexpr Message WM_SYSCOMMAND = 0x0112;
inline constexpr Message WM_HSCROLL = 0x0114;
inline constexpr Message WM_VSCROLL = 0x0115;
inline constexpr Message WM_MOUSEMOVE = 0x0200;
inline constexpr Message WM_LBUTTONDOWN = 0x0201;
inline constexpr Message WM_LBUTTONUP = 0x0202;
inline constexpr Message WM_LBUTTONDBLCLK = 0x0203;
inline constexpr Message WM_RBUTTONDOWN = 0x0204;
inline constexpr Message WM_RBUTTONUP = 0x0205;
inline constexpr Message WM_CAPTURECHANGED = 0x0215;
// Start of the range each window class numbers for itself. The trackbar messages below are offsets
// from it, so TBM_SETPOS is 0x0405 and means that only to a trackbar.
inline constexpr Message WM_USER = 0x0400;

// WM_NOTIFY's lParam points at a structure that starts with this header.
struct NotifyHeader {
    WindowHandle From{};
    std::uintptr_t IdFrom = 0;
    std::uint32_t Code = 0;
};

// Mouse message key flags (wParam of mouse messages).
inline constexpr WParam MK_LBUTTON = 0x0001;
inline constexpr WParam MK_RBUTTON = 0x0002;
inline constexpr WParam MK_SHIFT = 0x0004;
inline constexpr WParam MK_CONTROL = 0x0008;
// Alt held with a key (PressKey's keys only).
inline constexpr WParam MK_ALT = 0x0020;

// WM_SIZE kinds.
inline constexpr WParam SIZE_RESTORED = 0;
// Whole values, not bits; compare wParam for equality, as the restored kind is 0.
inline constexpr WParam SIZE_MINIMIZED = 1;
inline constexpr WParam SIZE_MAXIMIZED = 2;

// Virtual keys used by the key input functions.
inline constexpr WParam VK_BACK = 0x08;
inline constexpr WParam VK_TAB = 0x09;
inline constexpr WParam VK_RETURN = 0x0D;
inline constexpr WParam VK_SHIFT = 0x10;
inline constexpr WParam VK_CONTROL = 0x11;
inline constexpr WParam VK_ESCAPE = 0x1B;
inline constexpr WParam VK_PRIOR = 0x21;
inline constexpr WParam VK_NEXT = 0x22;
inline constexpr WParam VK_END = 0x23;
inline constexpr WParam VK_HOME = 0x24;
inline constexpr WParam VK_LEFT = 0x25;
inline constexpr WParam VK_UP = 0x26;
inline constexpr WParam VK_RIGHT = 0x27;
inline constexpr WParam VK_DOWN = 0x28;
inline constexpr WParam VK_DELETE = 0x2E;

// Window styles.
inline constexpr std::uint32_t WS_OVERLAPPED = 0x00000000;
// The top bit of the word, which is why styles are held unsigned; in a signed int this value would
// not fit.
inline constexpr std::uint32_t WS_POPUP = 0x80000000;
inline constexpr std::uint32_t WS_CHILD = 0x40000000;
inline constexpr std::uint32_t WS_MINIMIZE = 0x20000000;
inline constexpr std::uint32_t WS_VISIBLE = 0x10000000;
inline constexpr std::uint32_t WS_DISABLED = 0x08000000;
inline constexpr std::uint32_t WS_CLIPSIBLINGS = 0x04000000;
inline constexpr std::uint32_t WS_CLIPCHILDREN = 0x02000000;
// Two bits, WS_BORDER and WS_DLGFRAME together. Test with (style & WS_CAPTION) == WS_CAPTION,
// since a nonzero test also accepts a window with a plain border, such as the popup menu.
inline constexpr std::uint32_t WS_CAPTION = 0x00C00000;
inline constexpr std::uint32_t WS_BORDER = 0x00800000;
inline constexpr std::uint32_t WS_DLGFRAME = 0x00400000;
inline constexpr std::uint32_t WS_VSCROLL = 0x00200000;
inline constexpr std::uint32_t WS_HSCROLL = 0x00100000;
inline constexpr std::uint32_t WS_SYSMENU = 0x00080000;
inline constexpr std::uint32_t WS_THICKFRAME = 0x00040000;
// Shares its bit with WS_MINIMIZEBOX, as WS_TABSTOP does with WS_MAXIMIZEBOX. Controls read the
// bits as group and tab stop, framed top-level windows as the two boxes, so know the kind of
// window before testing them.
inline constexpr std::uint32_t WS_GROUP = 0x00020000;
inline constexpr std::uint32_t WS_TABSTOP = 0x00010000;
inline constexpr std::uint32_t WS_MINIMIZEBOX = 0x00020000;
inline constexpr std::uint32_t WS_MAXIMIZEBOX = 0x00010000;
// Comes to 0x00CF0000; WS_OVERLAPPED adds nothing, being 0.
inline constexpr std::uint32_t WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

// Extended styles are a separate word with numbers of their own: WS_EX_STATICEDGE equals WS_GROUP.
// They go in ExStyle and must not be mixed into Style.
inline constexpr std::uint32_t WS_EX_DLGMODALFRAME = 0x00000001;
inline constexpr std::uint32_t WS_EX_TOPMOST = 0x00000008;
inline constexpr std::uint32_t WS_EX_TOOLWINDOW = 0x00000080;
inline constexpr std::uint32_t WS_EX_CLIENTEDGE = 0x00000200;
inline constexpr std::uint32_t WS_EX_STATICEDGE = 0x00020000;
inline constexpr std::uint32_t WS_EX_CONTROLPARENT = 0x00010000;

// Class styles.
inline constexpr std::uint32_t CS_VREDRAW = 0x0001;
inline constexpr std::uint32_t CS_HREDRAW = 0x0002;
inline constexpr std::uint32_t CS_DBLCLKS = 0x0008;
inline constexpr std::uint32_t CS_SAVEBITS = 0x0800;

// Dialog styles.
inline constexpr std::uint32_t DS_ABSALIGN = 0x0001;
// Dialog styles keep to the low 16 bits and the WS_ styles to the high ones, so both fit in one
// word. The low half is read by window kind: 0x0080 is DS_MODALFRAME for a dialog, but BS_BITMAP
// for a button and ES_AUTOHSCROLL for an edit.
inline constexpr std::uint32_t DS_SYSMODAL = 0x0002;
inline constexpr std::uint32_t DS_SETFONT = 0x0040;
inline constexpr std::uint32_t DS_MODALFRAME = 0x0080;
inline constexpr std::uint32_t DS_CENTER = 0x0800;
inline constexpr std::uint32_t DS_CENTERMOUSE = 0x1000;

// Static control styles.
inline constexpr std::uint32_t SS_LEFT = 0x0000;
inline constexpr std::uint32_t SS_CENTER = 0x0001;
inline constexpr std::uint32_t SS_RIGHT = 0x0002;
inline constexpr std::uint32_t SS_ICON = 0x0003;
inline constexpr std::uint32_t SS_BLACKFRAME = 0x0007;
inline constexpr std::uint32_t SS_BITMAP = 0x000E;
inline constexpr std::uint32_t SS_ETCHEDHORZ = 0x0010;
inline constexpr std::uint32_t SS_ETCHEDVERT = 0x0011;
inline constexpr std::uint32_t SS_ETCHEDFRAME = 0x0012;
inline constexpr std::uint32_t SS_TYPEMASK = 0x001F;
// The text is shown as it is: an ampersand marks no mnemonic.
inline constexpr std::uint32_t SS_NOPREFIX = 0x0080;
inline constexpr std::uint32_t SS_NOTIFY = 0x0100;
inline constexpr std::uint32_t SS_SUNKEN = 0x1000;

// Button styles, messages, notifications and states.
inline constexpr std::uint32_t BS_PUSHBUTTON = 0x0000;
inline constexpr std::uint32_t BS_DEFPUSHBUTTON = 0x0001;
inline constexpr std::uint32_t BS_CHECKBOX = 0x0002;
inline constexpr std::uint32_t BS_AUTOCHECKBOX = 0x0003;
inline constexpr std::uint32_t BS_GROUPBOX = 0x0007;
// Button kinds are whole values too. A style of 0x0023 masks to 3, BS_AUTOCHECKBOX, with
// BS_LEFTTEXT left over as a flag.
inline constexpr std::uint32_t BS_TYPEMASK = 0x000F;
// A check box with its text on the left of the box.
inline constexpr std::uint32_t BS_LEFTTEXT = 0x0020;
// Lies outside the type mask, so it is added to a button kind and does not replace it.
inline constexpr std::uint32_t BS_BITMAP = 0x0080;
inline constexpr Message BM_GETCHECK = 0x00F0;
inline constexpr Message BM_SETCHECK = 0x00F1;
inline constexpr Message BM_GETSTATE = 0x00F2;
inline constexpr Message BM_SETSTATE = 0x00F3;
inline constexpr Message BM_CLICK = 0x00F5;
inline constexpr Message BM_GETIMAGE = 0x00F6;
inline constexpr Message BM_SETIMAGE = 0x00F7;
// Zero, so it cannot be tested as a bit; compare the whole code.
inline constexpr std::uint32_t BN_CLICKED = 0;
inline constexpr WParam BST_UNCHECKED = 0;
inline constexpr WParam BST_CHECKED = 1;
inline constexpr WParam IMAGE_BITMAP = 0;
inline constexpr WParam IMAGE_ICON = 1;
// The ICON_ values go with WM_SETICON and the IMAGE_ values with BM_GETIMAGE and BM_SETIMAGE.
// Their numbers overlap: 1 is both ICON_BIG and IMAGE_ICON.
inline constexpr WParam ICON_SMALL = 0;
inline constexpr WParam ICON_BIG = 1;

// Edit styles, messages and notifications.
inline constexpr std::uint32_t ES_LEFT = 0x0000;
inline constexpr std::uint32_t ES_CENTER = 0x0001;
inline constexpr std::uint32_t ES_AUTOHSCROLL = 0x0080;
inline constexpr std::uint32_t ES_READONLY = 0x0800;
inline constexpr std::uint32_t ES_NUMBER = 0x2000;
inline constexpr Message EM_GETSEL = 0x00B0;
inline constexpr Message EM_SETSEL = 0x00B1;
inline constexpr Message EM_REPLACESEL = 0x00C2;
inline constexpr Message EM_LIMITTEXT = 0x00C5;
inline constexpr std::uint32_t EN_SETFOCUS = 0x0100;
inline constexpr std::uint32_t EN_KILLFOCUS = 0x0200;
inline constexpr std::uint32_t EN_CHANGE = 0x0300;
inline constexpr std::uint32_t EN_UPDATE = 0x0400;

// Trackbar styles, messages and scroll codes.
inline constexpr std::uint32_t TBS_HORZ = 0x0000;
// The only orientation bit: TBS_HORZ is 0, so a trackbar is horizontal when this one is clear.
inline constexpr std::uint32_t TBS_VERT = 0x0002;
inline constexpr std::uint32_t TBS_BOTH = 0x0008;
inline constexpr std::uint32_t TBS_NOTICKS = 0x0010;
inline constexpr Message TBM_GETPOS = WM_USER;
inline constexpr Message TBM_GETRANGEMIN = WM_USER + 1;
inline constexpr Message TBM_GETRANGEMAX = WM_USER + 2;
inline constexpr Message TBM_SETPOS = WM_USER + 5;
inline constexpr Message TBM_SETRANGE = WM_USER + 6;
inline constexpr Message TBM_SETRANGEMIN = WM_USER + 7;
inline constexpr Message TBM_SETRANGEMAX = WM_USER + 8;
inline constexpr Message TBM_SETPAGESIZE = WM_USER + 21;
inline constexpr Message TBM_GETPAGESIZE = WM_USER + 22;
inline constexpr Message TBM_SETLINESIZE = WM_USER + 23;
inline constexpr Message TBM_GETLINESIZE = WM_USER + 24;
// Trackbars report through WM_HSCROLL and WM_VSCROLL with one of these codes in the low word of
// wParam. They are a plain count from 0 to 8, so switch on the value.
inline constexpr WParam TB_LINEUP = 0;
inline constexpr WParam TB_LINEDOWN = 1;
inline constexpr WParam TB_PAGEUP = 2;
inline constexpr WParam TB_PAGEDOWN = 3;
inline constexpr WParam TB_THUMBPOSITION = 4;
inline constexpr WParam TB_THUMBTRACK = 5;
inline constexpr WParam TB_TOP = 6;
inline constexpr WParam TB_BOTTOM = 7;
inline constexpr WParam TB_ENDTRACK = 8;

// Combo box styles, messages and notifications.
inline constexpr std::uint32_t CBS_SIMPLE = 0x0001;
inline constexpr std::uint32_t CBS_DROPDOWN = 0x0002;
// Both lower bits set, so testing for CBS_DROPDOWN alone also accepts this kind. Compare the low
// two bits as a whole: 1, 2 or 3.
inline constexpr std::uint32_t CBS_DROPDOWNLIST = 0x0003;
inline constexpr std::uint32_t CBS_AUTOHSCROLL = 0x0040;
inline constexpr std::uint32_t CBS_SORT = 0x0100;
inline constexpr Message CB_GETEDITSEL = 0x0140;
inline constexpr Message CB_ADDSTRING = 0x0143;
inline constexpr Message CB_DELETESTRING = 0x0144;
inline constexpr Message CB_GETCOUNT = 0x0146;
inline constexpr Message CB_GETCURSEL = 0x0147;
inline constexpr Message CB_GETLBTEXT = 0x0148;
inline constexpr Message CB_GETLBTEXTLEN = 0x0149;
inline constexpr Message CB_INSERTSTRING = 0x014A;
inline constexpr Message CB_RESETCONTENT = 0x014B;
inline constexpr Message CB_FINDSTRING = 0x014C;
inline constexpr Message CB_SETCURSEL = 0x014E;
inline constexpr Message CB_SHOWDROPDOWN = 0x014F;
inline constexpr Message CB_GETITEMDATA = 0x0150;
inline constexpr Message CB_SETITEMDATA = 0x0151;
inline constexpr Message CB_GETDROPPEDSTATE = 0x0157;
inline constexpr std::uint32_t CBN_SELCHANGE = 1;
inline constexpr std::uint32_t CBN_DROPDOWN = 7;
inline constexpr std::uint32_t CBN_CLOSEUP = 8;
inline constexpr std::uint32_t CBN_SELENDOK = 9;
inline constexpr std::uint32_t CBN_SELENDCANCEL = 10;
// Negative because 0 is a valid index: check for CB_ERR, not for zero, when a combo box returns a
// position.
inline constexpr LResult CB_ERR = -1;

// List box styles, messages and notifications.
inline constexpr std::uint32_t LBS_NOTIFY = 0x0001;
inline constexpr std::uint32_t LBS_SORT = 0x0002;
inline constexpr std::uint32_t LBS_NOINTEGRALHEIGHT = 0x0100;
// The list box messages mirror the combo box ones under other numbers (CB_ADDSTRING is 0x0143), so
// code for one control does not work on the other by changing the window alone.
inline constexpr Message LB_ADDSTRING = 0x0180;
inline constexpr Message LB_INSERTSTRING = 0x0181;
inline constexpr Message LB_DELETESTRING = 0x0182;
inline constexpr Message LB_RESETCONTENT = 0x0184;
inline constexpr Message LB_SETCURSEL = 0x0186;
inline constexpr Message LB_GETCURSEL = 0x0188;
inline constexpr Message LB_GETTEXT = 0x0189;
inline constexpr Message LB_GETTEXTLEN = 0x018A;
inline constexpr Message LB_GETCOUNT = 0x018B;
inline constexpr Message LB_FINDSTRING = 0x018F;
inline constexpr Message LB_GETITEMDATA = 0x0199;
inline constexpr Message LB_SETITEMDATA = 0x019A;
// The same number as CBN_SELCHANGE. A WM_COMMAND handler has to go by the control's id before it
// reads the code.
inline constexpr std::uint32_t LBN_SELCHANGE = 1;
inline constexpr std::uint32_t LBN_DBLCLK = 2;
// As with CB_ERR, 0 is a valid index and only the negative value reports failure.
inline constexpr LResult LB_ERR = -1;

// Tree view styles, messages, flags and notifications.
inline constexpr std::uint32_t TVS_HASBUTTONS = 0x0001;
inline constexpr std::uint32_t TVS_HASLINES = 0x0002;
inline constexpr std::uint32_t TVS_LINESATROOT = 0x0004;
inline constexpr std::uint32_t TVS_SHOWSELALWAYS = 0x0020;
inline constexpr Message TVM_INSERTITEM = 0x1100;
inline constexpr Message TVM_DELETEITEM = 0x1101;
inline constexpr Message TVM_EXPAND = 0x1102;
inline constexpr Message TVM_GETCOUNT = 0x1105;
inline constexpr Message TVM_GETNEXTITEM = 0x110A;
inline constexpr Message TVM_SELECTITEM = 0x110B;
inline constexpr Message TVM_GETITEM = 0x110C;
inline constexpr Message TVM_SETITEM = 0x110D;
inline constexpr Message TVM_SORTCHILDRENCB = 0x1115;
inline constexpr WParam TVGN_ROOT = 0x0000;
inline constexpr WParam TVGN_NEXT = 0x0001;
inline constexpr WParam TVGN_PREVIOUS = 0x0002;
inline constexpr WParam TVGN_PARENT = 0x0003;
inline constexpr WParam TVGN_CHILD = 0x0004;
// The selected item. It serves both to ask for the selection with TVM_GETNEXTITEM and to change it
// with TVM_SELECTITEM.
inline constexpr WParam TVGN_CARET = 0x0009;
inline constexpr WParam TVE_COLLAPSE = 0x0001;
inline constexpr WParam TVE_EXPAND = 0x0002;
// Equal to TVE_COLLAPSE | TVE_EXPAND, so compare actions for equality; a bit test for expanding
// would also match a toggle.
inline constexpr WParam TVE_TOGGLE = 0x0003;
// The TVIF_ flags say which fields of an item a message reads or fills in, and the TVIS_ values
// below are the state bits themselves. Both sets contain 0x0002-sized small numbers, so keep the
// two words apart.
inline constexpr std::uint32_t TVIF_TEXT = 0x0001;
inline constexpr std::uint32_t TVIF_STATE = 0x0008;
inline constexpr std::uint32_t TVIF_PARAM = 0x0004;
inline constexpr std::uint32_t TVIF_HANDLE = 0x0010;
inline constexpr std::uint32_t TVIF_CHILDREN = 0x0040;
inline constexpr std::uint32_t TVIS_SELECTED = 0x0002;
inline constexpr std::uint32_t TVIS_EXPANDED = 0x0020;
// Markers, not items: TVI_ROOT stands for the parent of top-level items, TVI_FIRST and TVI_LAST
// for a place among siblings.
inline constexpr TreeItem TVI_ROOT = -0x10000;
inline constexpr TreeItem TVI_FIRST = -0x0FFFF;
inline constexpr TreeItem TVI_LAST = -0x0FFFE;
// Wraps round on purpose: 400 below zero is 4294966896 unsigned. The codes count down from here,
// so TVN_SELCHANGED reads as -402 when taken as signed.
inline constexpr std::uint32_t TVN_FIRST = 0u - 400u;
inline constexpr std::uint32_t TVN_SELCHANGING = TVN_FIRST - 1;
inline constexpr std::uint32_t TVN_SELCHANGED = TVN_FIRST - 2;
inline constexpr std::uint32_t TVN_ITEMEXPANDED = TVN_FIRST - 6;
inline constexpr std::uint32_t TVC_UNKNOWN = 0x0000;
inline constexpr std::uint32_t TVC_BYMOUSE = 0x0001;
inline constexpr std::uint32_t TVC_BYKEYBOARD = 0x0002;

// ShowWindow commands.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWMAXIMIZED = 3;
// Shows a window without activating it; TrackPopupMenu uses it so that opening a menu leaves the
// active window as it was.
inline constexpr int SW_SHOWNOACTIVATE = 4;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_RESTORE = 9;
inline constexpr int SW_SHOWDEFAULT = 10;

// SetWindowPos.
inline constexpr WindowHandle HWND_TOP{0};
// The SWP_NO flags leave parts of the call out. Without SWP_NOMOVE and SWP_NOSIZE the position and
// size given are applied, zeros included.
inline constexpr std::uint32_t SWP_NOSIZE = 0x0001;
inline constexpr std::uint32_t SWP_NOMOVE = 0x0002;
// Needed to keep the stacking order, since a zero handle is HWND_TOP and asks for the top.
inline constexpr std::uint32_t SWP_NOZORDER = 0x0004;
inline constexpr std::uint32_t SWP_NOACTIVATE = 0x0010;
inline constexpr std::uint32_t SWP_SHOWWINDOW = 0x0040;
inline constexpr std::uint32_t SWP_HIDEWINDOW = 0x0080;

// The lowest int, -2147483648, far from a real coordinate. It is written unsigned and cast because
// the literal does not fit an int.
inline constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000u);

// Message boxes.
inline constexpr std::uint32_t MB_OK = 0x00000000;
inline constexpr std::uint32_t MB_OKCANCEL = 0x00000001;
inline constexpr std::uint32_t MB_YESNOCANCEL = 0x00000003;
inline constexpr std::uint32_t MB_YESNO = 0x00000004;
// The low four bits hold the button set and the next four the icon. 0x24 splits into 4, Yes and
// No, and 0x20, the question icon.
inline constexpr std::uint32_t MB_TYPEMASK = 0x0000000F;
inline constexpr std::uint32_t MB_ICONERROR = 0x00000010;
inline constexpr std::uint32_t MB_ICONQUESTION = 0x00000020;
// Has the bits of MB_ICONERROR and MB_ICONQUESTION both, so mask with MB_ICONMASK and compare
// whole values.
inline constexpr std::uint32_t MB_ICONWARNING = 0x00000030;
inline constexpr std::uint32_t MB_ICONINFORMATION = 0x00000040;
inline constexpr std::uint32_t MB_ICONMASK = 0x000000F0;
inline constexpr int IDOK = 1;
// No answer is 0, which leaves zero free to mean that a box got no answer.
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Popup menus.
inline constexpr std::uint32_t MF_STRING = 0x0000;
// MF_STRING is 0, so an ordinary item is one with neither this flag nor MF_SEPARATOR.
// ChooseMenuItem refuses both.
inline constexpr std::uint32_t MF_GRAYED = 0x0001;
inline constexpr std::uint32_t MF_SEPARATOR = 0x0800;
inline constexpr std::uint32_t TPM_LEFTBUTTON = 0x0000;
inline constexpr std::uint32_t TPM_RIGHTBUTTON = 0x0002;
inline constexpr std::uint32_t TPM_LEFTALIGN = 0x0000;
// The one flag TrackPopupMenu acts on; it decides whether the id is returned or posted to the
// owner.
inline constexpr std::uint32_t TPM_RETURNCMD = 0x0100;

// Window data slots.
inline constexpr int GWL_USERDATA = -21;

// Sound and MIDI input: callback message kinds and device error codes.
inline constexpr Message WIM_OPEN = 0x3BE;
inline constexpr Message WIM_CLOSE = 0x3BF;
inline constexpr Message WIM_DATA = 0x3C0;
// Follows straight on from WIM_DATA; the whole run ends at 0x3C6, below WM_USER, so it stays clear
// of the numbers classes give their own messages.
inline constexpr Message MIM_OPEN = 0x3C1;
inline constexpr Message MIM_CLOSE = 0x3C2;
inline constexpr Message MIM_DATA = 0x3C3;
inline constexpr Message MIM_LONGDATA = 0x3C4;
inline constexpr Message MIM_ERROR = 0x3C5;
inline constexpr Message MIM_LONGERROR = 0x3C6;
inline constexpr std::uint32_t MMSYSERR_NOERROR = 0;
// Any nonzero result is a failure; the codes have gaps, so do not treat them as a table index.
inline constexpr std::uint32_t MMSYSERR_ERROR = 1;
inline constexpr std::uint32_t MMSYSERR_BADDEVICEID = 2;
inline constexpr std::uint32_t MMSYSERR_ALLOCATED = 4;
inline constexpr std::uint32_t MMSYSERR_NODRIVER = 6;

} // namespace platform
