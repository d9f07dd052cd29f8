// The user-input functions: the one road by which input enters the window
// system. The desktop backend calls them from real events; tests call the very
// same functions. Each does what the user's action does on screen and sends
// what the control would send.
#pragma once

#include "platform/Types.h"

#include <functional>
#include <string_view>

namespace platform {

enum class MouseButton { Left, Right };

// Mouse at screen points, with MK_SHIFT / MK_CONTROL in keys. Routed to the
// capture window, else to the window under the point; a static without
// SS_NOTIFY passes the press to its parent, as do disabled controls.
void MouseMoveTo(Point screenPoint, WParam keys = 0);
void MouseDown(Point screenPoint, MouseButton button, WParam keys = 0);
void MouseUp(Point screenPoint, MouseButton button, WParam keys = 0);
// Down and up at one point; a right click also sends WM_CONTEXTMENU.
void ClickAt(Point screenPoint, MouseButton button = MouseButton::Left, WParam keys = 0);

// Buttons: a push button sends BN_CLICKED; an auto check box toggles, then
// sends BN_CLICKED.
void ClickButton(WindowHandle button);

// Keyboard focus: the edit losing it sends EN_KILLFOCUS, the one gaining it
// EN_SETFOCUS.
void FocusControl(WindowHandle control);
// Tab / Shift+Tab to the next / previous visible, enabled tab stop of a dialog.
void PressTab(WindowHandle dialog, bool backwards = false);

// Edits: the edit takes the focus, then each character is one keystroke with
// one EN_CHANGE. A digits-only edit refuses other characters (with a beep).
void TypeText(WindowHandle edit, std::string_view text);
// Select all and type the text: deleting the old text is one keystroke (one
// EN_CHANGE when there was text), then each character one more.
void ReplaceText(WindowHandle edit, std::string_view text);
// VK_BACK, VK_DELETE, VK_LEFT, VK_RIGHT, VK_HOME, VK_END in the focused edit,
// and with MK_CONTROL 'A' (select all), 'C', 'X', 'V' (copy, cut, paste: one
// EN_CHANGE; a digits-only edit pastes only digits);
// VK_TAB moves the focus as PressTab does. A key of the program's shortcut
// table (Accelerators.h) held with its modifiers (MK_CONTROL, MK_SHIFT) goes
// to the table's window as its command instead, whatever has the focus; a
// letter key is its capital letter ('S').
void PressKey(WParam virtualKey, WParam keys = 0);
// Text typed at the keyboard (UTF-8) goes to the focused window, as its class
// takes text: in an edit, as TypeText does. A window whose class takes no text
// ignores it.
void TypeIntoFocus(std::string_view text);
// Quick clicks at the caret of an edit (the first click of them puts the
// caret, which only the desktop can place by the pointer): the second selects
// the word there (a run of characters other than spaces, or of spaces), the
// third and later ones the whole text.
void ClickEditRepeatedly(WindowHandle edit, int clicks);

// Trackbars: the thumb moves to position in `steps` equal moves, each one
// WM_HSCROLL / WM_VSCROLL with TB_THUMBTRACK, then the release sends
// TB_THUMBPOSITION and TB_ENDTRACK. The position is clamped to the range.
void DragTrackbar(WindowHandle trackbar, int position, int steps = 1);
// A click in the channel or an arrow key: one TB_PAGE* / TB_LINE* step.
void StepTrackbar(WindowHandle trackbar, WParam scrollCode);

// Drop-down lists: open, pick an entry (CBN_SELCHANGE, then CBN_SELENDOK),
// close (CBN_CLOSEUP). Opening and closing alone send CBN_DROPDOWN and
// CBN_SELENDCANCEL / CBN_CLOSEUP.
void ChooseComboEntry(WindowHandle combo, int index);
void OpenComboList(WindowHandle combo);
void CloseComboList(WindowHandle combo);

// List boxes: selects the entry; LBN_SELCHANGE when the list has LBS_NOTIFY.
void SelectListEntry(WindowHandle list, int index);
void DoubleClickListEntry(WindowHandle list, int index);

// Tree views: selects the item (TVN_SELCHANGED by mouse) or toggles its
// expansion.
void SelectTreeItem(WindowHandle tree, TreeItem item);
void ToggleTreeItem(WindowHandle tree, TreeItem item);

// A right click on a control: WM_CONTEXTMENU to its dialog with the control
// in wParam and the cursor in lParam.
void RightClickControl(WindowHandle control);

// The window manager's actions on a top-level window.
void CloseWindowByUser(WindowHandle window);
void MoveWindowByUser(WindowHandle window, int x, int y);
void ResizeClientByUser(WindowHandle window, int clientWidth, int clientHeight);
void MinimizeWindowByUser(WindowHandle window);
void RestoreWindowByUser(WindowHandle window);

// The open popup menu, message box and file dialog.
void ChooseMenuItem(int id);
// The first item with that text, as a person picks it by what it says.
void ChooseMenuItemByText(std::string_view text);
void DismissMenu();
void AnswerMessageBox(int buttonId);
void ChooseFile(std::string_view path);
void CancelFileDialog();

// Modal steps answered from a script: each modal operation (message box,
// popup menu, file dialog, modal dialog) that opens takes the oldest queued
// step and runs it inside its loop once its window is up.
void QueueModalStep(std::function<void()> step);
void QueueMessageBoxAnswer(int buttonId);
void QueueMenuChoice(int id);
void QueueMenuChoice(std::string_view text);
void QueueMenuDismiss();
void QueueFileChoice(std::string_view path);
void QueueFileCancel();
bool HasQueuedModalSteps();

} // namespace platform
