/*
 * Runs a modal dialog from a template: its procedure shows the window on initialisation and ends
 * the dialog on WM_CLOSE, which lets ShowAboutBox return.
 */
#include "ui/AboutBox.h"

#include "platform/Dialog.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "resources/AboutBoxTemplate.h"

using namespace platform;

void ShowAboutBox() {
    RunModalDialog(AboutBoxTemplate(), WindowHandle{}, AboutBoxProc, 0);
}

LResult AboutBoxProc(WindowHandle dialog, Message message, WParam, LParam) {
    switch (message) {
    case WM_INITDIALOG:
        ShowWindow(dialog, SW_SHOW);
        return 0;
    case WM_CLOSE:
        EndDialog(dialog, 0);
        return 0;
    default:
        return 0;
    }
}
