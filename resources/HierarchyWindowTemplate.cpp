/*
 * Describes the hierarchy window as data: the preset controls on top, an etched line, then the
 * object tree with its buttons on the right. Unlike the property pages, it is visible from the
 * start and has a system menu, and it spells out its control styles from the platform constants
 * instead of using TemplateStyles.h.
 */
#include "resources/HierarchyWindowTemplate.h"

#include "platform/Messages.h"

using namespace platform;
using namespace hierarchywindow;

namespace {

// The base of each control style below. It includes WS_VISIBLE, so the template by itself does not
// hide PresetEdit, which covers the closed PresetCombo.
constexpr std::uint32_t Child = WS_CHILD | WS_VISIBLE;

} // namespace

// DS_ABSALIGN makes X and Y screen coordinates instead of offsets from an owner. TVS_SHOWSELALWAYS
// keeps the tree's selection visible while a button has the focus. GlideButton fits a narrow gap:
// AboutButton ends at 5 + 19 = 24, GlideButton runs from 26 to 38, and the etched line lies at 40.
const DialogTemplate& HierarchyWindowTemplate() {
    // The caption's spelling is the program's own.
    static const DialogTemplate dialog{
        .Id = hierarchywindow::TemplateId,
        .Caption = "Hierachy",
        .Style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_ABSALIGN | DS_SETFONT | WS_VISIBLE,
        .X = 0,
        .Y = 0,
        .Width = 147,
        .Height = 186,
        .FontSize = 8,
        .FontName = "MS Sans Serif",
        .Controls =
            {
                {TreeViewClass, Tree, "", 5, 45, 95, 137,
                 Child | WS_BORDER | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                     TVS_SHOWSELALWAYS},
                {ComboBoxClass, PresetCombo, "", 5, 5, 100, 70,
                 Child | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST},
                {EditClass, PresetEdit, "", 5, 4, 100, 14,
                 Child | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
                {ButtonClass, NewObjectButton, "New", 105, 45, 35, 15,
                 Child | WS_TABSTOP | BS_PUSHBUTTON},
                {ButtonClass, DeleteButton, "Delete", 105, 60, 35, 15,
                 Child | WS_TABSTOP | BS_PUSHBUTTON},
                {ButtonClass, UpButton, "Up", 105, 80, 35, 15, Child | WS_TABSTOP | BS_PUSHBUTTON},
                {ButtonClass, DownButton, "Down", 105, 95, 35, 15,
                 Child | WS_TABSTOP | BS_PUSHBUTTON},
                {ButtonClass, ApplyPresetButton, "Apply", 5, 20, 30, 15,
                 Child | WS_TABSTOP | BS_PUSHBUTTON},
                {ButtonClass, NewPresetButton, "New", 40, 20, 30, 15,
                 Child | WS_TABSTOP | BS_PUSHBUTTON},
                {ButtonClass, ClearPresetButton, "Clear", 75, 20, 30, 15,
                 Child | WS_TABSTOP | BS_PUSHBUTTON},
                {ButtonClass, AboutButton, "", 120, 5, 20, 19,
                 Child | WS_TABSTOP | BS_PUSHBUTTON | BS_BITMAP},
                {StaticClass, -1, "", 15, 40, 115, 1, Child | SS_ETCHEDHORZ},
                // Last, so the tab order of the controls above stays; it sits
                // in the free corner below the About button.
                {ButtonClass, GlideButton, "Glide", 110, 26, 30, 12,
                 Child | WS_TABSTOP | BS_PUSHBUTTON},
            },
    };
    return dialog;
}
