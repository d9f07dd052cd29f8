// Dialogs built from templates, modal operations and message boxes.
#pragma once

#include "platform/Types.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Control class names accepted in templates and by CreateWindowObject.
inline constexpr std::string_view ButtonClass = "Button";
inline constexpr std::string_view EditClass = "Edit";
inline constexpr std::string_view StaticClass = "Static";
inline constexpr std::string_view ComboBoxClass = "ComboBox";
inline constexpr std::string_view ListBoxClass = "ListBox";
inline constexpr std::string_view TrackbarClass = "msctls_trackbar32";
inline constexpr std::string_view TreeViewClass = "SysTreeView32";
// The class of every dialog window.
inline constexpr std::string_view DialogClass = "#32770";
// The class of an open popup menu.
inline constexpr std::string_view MenuClass = "#32768";

// One control of a template, in dialog units. Controls are created as visible
// child windows (WS_CHILD | WS_VISIBLE are added to Style). A drop-down combo
// box's Height is the height of its open list: the window itself is one line
// high, and the control reads the full height from its WindowCreateInfo.
struct DialogControl {
    std::string_view ClassName;
    int Id = -1;
    std::string_view Text;
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    std::uint32_t Style = 0;
    std::uint32_t ExStyle = 0;
};

struct DialogTemplate {
    int Id = 0;
    std::string_view Caption;
    std::uint32_t Style = 0;
    std::uint32_t ExStyle = 0;
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    int FontSize = 8;
    std::string_view FontName = "MS Sans Serif";
    std::vector<DialogControl> Controls;
};

// Dialog units to pixels for the template font (8-point "MS Sans Serif" has
// base units 6 x 13 px at 96 dpi), times the UI scale.
int DialogUnitsToPixelsX(int units);
int DialogUnitsToPixelsY(int units);
Rect DialogUnitsToPixels(int x, int y, int width, int height);
double UiScale();
void SetUiScale(double scale);

// Creates a modeless dialog: window, then every control in template order,
// then WM_INITDIALOG with wParam = the first tab-stop control (the focus
// control) and lParam = param. Shown at once when the template has WS_VISIBLE.
WindowHandle CreateDialogFromTemplate(const DialogTemplate& dialogTemplate, WindowHandle owner,
                                      DialogProc proc, LParam param);
// Runs the dialog modally in a nested loop (the rest of the program keeps
// running) and returns the value given to EndDialog.
LResult RunModalDialog(const DialogTemplate& dialogTemplate, WindowHandle owner, DialogProc proc,
                       LParam param);
// Ends a modal dialog with a result; a modeless dialog is hidden.
bool EndDialog(WindowHandle dialog, LResult result);
WindowHandle GetDialogItem(WindowHandle dialog, int controlId);
bool SetDialogItemText(WindowHandle dialog, int controlId, std::string_view text);
std::string GetDialogItemText(WindowHandle dialog, int controlId);
LResult SendDialogItemMessage(WindowHandle dialog, int controlId, std::uint32_t message,
                              WParam wParam, LParam lParam);
bool IsModalOpen();

// A modal message box (MB_OK, MB_OKCANCEL, MB_YESNO, MB_YESNOCANCEL with an
// icon flag), built
// from a dialog of the layer's own controls; its buttons carry the IDOK,
// IDCANCEL, IDYES and IDNO ids. Returns the id of the button pressed.
int ShowMessageBox(WindowHandle owner, std::string_view text, std::string_view caption,
                   std::uint32_t flags);

} // namespace platform
