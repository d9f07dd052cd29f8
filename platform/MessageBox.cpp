// Message boxes: a modal dialog of the layer's own controls.
#include "platform/Dialog.h"

#include "platform/Messages.h"
#include "platform/PlatformState.h"
#include "platform/Sound.h"
#include "platform/Window.h"
#include "platform/WindowSystem.h"

#include <algorithm>
#include <map>
#include <sstream>

namespace platform {
namespace detail {
namespace {

std::map<std::uint32_t, MessageBoxInfo>& OpenBoxes() {
    return Platform().MessageBoxes;
}

struct BoxButton {
    int Id;
    std::string_view Text;
};

std::vector<BoxButton> ButtonsFor(std::uint32_t flags) {
    switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO:
        return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    case MB_YESNOCANCEL:
        return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
    default:
        return {{IDOK, "OK"}};
    }
}

// What closing the box (its close box, Escape) answers.
int CloseAnswer(std::uint32_t flags) {
    switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
        return IDCANCEL;
    case MB_YESNO:
        return 0;
    default:
        return IDOK;
    }
}

struct BoxParams {
    MessageBoxInfo Info;
};

LResult MessageBoxProc(WindowHandle box, Message message, WParam wParam, LParam lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        auto* params = reinterpret_cast<BoxParams*>(lParam);
        OpenBoxes()[box.Id] = params->Info;
        return 1;
    }
    case WM_COMMAND: {
        int id = LowWord(wParam);
        if (id == IDOK || id == IDYES || id == IDNO || id == IDCANCEL) {
            auto it = OpenBoxes().find(box.Id);
            std::uint32_t flags = it == OpenBoxes().end() ? MB_OK : it->second.Flags;
            const std::uint32_t type = flags & MB_TYPEMASK;
            if (id == IDCANCEL && type != MB_OKCANCEL && type != MB_YESNOCANCEL) {
                int answer = CloseAnswer(flags);
                if (answer)
                    EndDialog(box, answer);
                return 1;
            }
            EndDialog(box, id);
            return 1;
        }
        return 0;
    }
    case WM_DESTROY:
        OpenBoxes().erase(box.Id);
        return 0;
    default:
        return 0;
    }
}

// Lines of the text and the longest line's length, for the box's size.
void MeasureText(std::string_view text, int& lines, int& longest) {
    lines = 1;
    longest = 0;
    int current = 0;
    for (char c : text) {
        if (c == '\n') {
            ++lines;
            longest = std::max(longest, current);
            current = 0;
        } else {
            ++current;
        }
    }
    longest = std::max(longest, current);
}

} // namespace

const MessageBoxInfo* MessageBoxInfoOf(WindowHandle box) {
    auto it = OpenBoxes().find(box.Id);
    return it == OpenBoxes().end() ? nullptr : &it->second;
}

} // namespace detail

using namespace detail;

int ShowMessageBox(WindowHandle owner, std::string_view text, std::string_view caption,
                   std::uint32_t flags) {
    std::vector<BoxButton> buttons = ButtonsFor(flags);
    int lines = 1;
    int longest = 0;
    MeasureText(text, lines, longest);
    bool icon = (flags & MB_ICONMASK) != 0;
    // Dialog units: about 4 a character, 8 a line.
    int iconWidth = icon ? 30 : 0;
    int buttonWidth = 50;
    int buttonsWidth = static_cast<int>(buttons.size()) * (buttonWidth + 6) - 6;
    int textWidth = std::clamp(longest * 4 + 4, 40, 320);
    int width = std::max(iconWidth + textWidth + 20, buttonsWidth + 20);
    int textHeight = std::max(lines * 8, icon ? 20 : 8);
    int height = 10 + textHeight + 10 + 14 + 8;

    DialogTemplate t;
    t.Caption = caption;
    t.Style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
    t.Width = width;
    t.Height = height;
    // The message is shown as written: an ampersand in it (a file's name)
    // marks no mnemonic.
    t.Controls.push_back(DialogControl{StaticClass, MessageBoxTextId, text, 10 + iconWidth, 10,
                                       textWidth, textHeight, SS_LEFT | SS_NOPREFIX, 0});
    int x = (width - buttonsWidth) / 2;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        std::uint32_t style = WS_TABSTOP | (i == 0 ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        t.Controls.push_back(DialogControl{ButtonClass, buttons[i].Id, buttons[i].Text, x,
                                           height - 8 - 14, buttonWidth, 14, style, 0});
        x += buttonWidth + 6;
    }
    BoxParams params;
    params.Info.Text = std::string(text);
    params.Info.Caption = std::string(caption);
    params.Info.Flags = flags;
    params.Info.Owner = owner;
    MessageBeep(flags & MB_ICONMASK);
    LResult result = RunModalDialogOfKind(t, owner, MessageBoxProc,
                                          reinterpret_cast<LParam>(&params), ModalKind::MessageBox);
    if (result <= 0)
        result = CloseAnswer(flags) ? CloseAnswer(flags) : IDNO;
    return static_cast<int>(result);
}

} // namespace platform
