#include "resources/HierarchyWindowTemplate.h"

#include "platform/Messages.h"

using namespace platform;

namespace {

constexpr std::uint32_t Child = WS_CHILD | WS_VISIBLE;

} // namespace

const DialogTemplate& HierarchyWindowTemplate() {
    // The caption's spelling is the program's own.
    static const DialogTemplate dialog{
        .Id = HierarchyWindowTemplateId,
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
                {TreeViewClass, 1010, "", 5, 45, 95, 137,
                 Child | WS_BORDER | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                     TVS_SHOWSELALWAYS},
                {ComboBoxClass, 1012, "", 5, 5, 100, 70,
                 Child | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST},
                {EditClass, 1057, "", 5, 4, 100, 14,
                 Child | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
                {ButtonClass, 1013, "New", 105, 45, 35, 15, Child | WS_TABSTOP | BS_PUSHBUTTON},
                {ButtonClass, 1014, "Delete", 105, 60, 35, 15, Child | WS_TABSTOP | BS_PUSHBUTTON},
                {ButtonClass, 1015, "Up", 105, 80, 35, 15, Child | WS_TABSTOP | BS_PUSHBUTTON},
                {ButtonClass, 1016, "Down", 105, 95, 35, 15, Child | WS_TABSTOP | BS_PUSHBUTTON},
                {ButtonClass, 1025, "Apply", 5, 20, 30, 15, Child | WS_TABSTOP | BS_PUSHBUTTON},
                {ButtonClass, 1026, "New", 40, 20, 30, 15, Child | WS_TABSTOP | BS_PUSHBUTTON},
                {ButtonClass, 1027, "Clear", 75, 20, 30, 15, Child | WS_TABSTOP | BS_PUSHBUTTON},
                {ButtonClass, 1031, "", 120, 5, 20, 19,
                 Child | WS_TABSTOP | BS_PUSHBUTTON | BS_BITMAP},
                {StaticClass, -1, "", 15, 40, 115, 1, Child | SS_ETCHEDHORZ},
            },
    };
    return dialog;
}
