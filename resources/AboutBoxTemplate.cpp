/*
 * Describes the About box as data: a captioned popup holding a single block of static text.
 */
#include "resources/AboutBoxTemplate.h"

#include "platform/Messages.h"

using namespace platform;

// Built on the first call and shared afterwards. The text starts at y 5 and is 85 high, so it ends
// exactly at the dialog's height of 90; longer text needs both enlarged.
const DialogTemplate& AboutBoxTemplate() {
    static const DialogTemplate dialog{
        .Id = aboutbox::TemplateId,
        .Caption = "About Vondrel",
        .Style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SYSMODAL | DS_CENTERMOUSE | DS_SETFONT,
        .Width = 132,
        .Height = 90,
        .Controls =
            {
                {StaticClass, -1,
                 "Vondrel\n"
                 "Version 1.0 Beta Release\n"
                 "\n"
                 "Surfaces shaped by effects and animated by modifiers, live sound "
                 "and MIDI.\n"
                 "\n"
                 "Right-click the view to bring the editor back.",
                 5, 5, 120, 85, SS_LEFT},
            },
    };
    return dialog;
}
