/*
 * Describes the texture page: a sorted list on the left, load and unload buttons at the right and
 * a details box under them.
 */
#include "resources/TexturePageTemplate.h"

#include "resources/TemplateStyles.h"

using namespace platform;
using namespace texturepage;
using namespace templatestyles;

// The style equals Page, but ExStyle is left at the struct's default instead of PageEx.
// LBS_NOINTEGRALHEIGHT keeps the list at its full 95 units instead of shrinking it to whole rows.
// Sorting means a new entry's index must be taken from the list, not assumed to be the last.
const DialogTemplate& TexturePageTemplate() {
    static const DialogTemplate dialog{
        .Id = texturepage::TemplateId,
        .Caption = "Texture Properties",
        .Style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT,
        .Width = 187,
        .Height = 106,
        .Controls =
            {
                {ButtonClass, LoadFromClipboardButton, "Load from Clipboard", 100, 5, 80, 15,
                 PushButton},
                {ButtonClass, LoadFromFileButton, "Load from File...", 100, 21, 80, 15, PushButton},
                {ButtonClass, UnloadButton, "Unload", 100, 37, 80, 15, PushButton},
                {ListBoxClass, TextureListBox, "", 5, 5, 90, 95,
                 WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_SORT |
                     LBS_NOINTEGRALHEIGHT},
                {EditClass, NameField, "", 110, 75, 60, 12,
                 WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
                {StaticClass, -1, "Static", 110, 90, 60, 8, SS_CENTER},
                {ButtonClass, -1, "Details", 100, 60, 80, 40, BS_GROUPBOX},
            },
    };
    return dialog;
}
