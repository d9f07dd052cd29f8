/*
 * Describes the "Wave Sources" page: a sorted list on the left and, inside a group box, the
 * details of the chosen source.
 */
#include "resources/WaveSourcesPageTemplate.h"

#include "resources/TemplateStyles.h"

using namespace platform;
using namespace wavesourcespage;
using namespace templatestyles;

// LBS_SORT orders the entries by text, so a row's index need not match the order of adding.
// LBS_NOTIFY reports selection changes to the page, and LBS_NOINTEGRALHEIGHT keeps the height at
// 95 rather than trimming it to whole rows.
const DialogTemplate& WaveSourcesPageTemplate() {
    static const DialogTemplate dialog{
        .Id = wavesourcespage::TemplateId,
        .Caption = "Wave Sources",
        .Style = Page,
        .ExStyle = PageEx,
        .Width = 187,
        .Height = 106,
        .Controls =
            {
                {ListBoxClass, SourceList, "", 5, 5, 90, 95,
                 WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_SORT |
                     LBS_NOINTEGRALHEIGHT},
                {ButtonClass, -1, "Details", 100, 5, 80, 95, BS_GROUPBOX},
                {ButtonClass, EnabledBox, "Enabled", 110, 20, 60, 10, WS_TABSTOP | BS_AUTOCHECKBOX},
                {StaticClass, -1, "Pitch:", 110, 37, 60, 8, Label},
                {ComboBoxClass, PitchMethodList, "", 110, 47, 60, 40, DropDownList},
            },
    };
    return dialog;
}
