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

// Keyed by window id; an entry lasts from the box's WM_INITDIALOG to its WM_DESTROY.
std::map<std::uint32_t, MessageBoxInfo>& OpenBoxes() {
    return Platform().MessageBoxes;
}

struct BoxButton {
    int Id;
    std::string_view Text;
};

// The order matters: buttons are laid out left to right as listed, and the first becomes the
// default one. An unlisted type gets a single OK.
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
    // Yes/No has no neutral answer, so 0 here means that closing is ignored and the box stays
    // open.
    case MB_YESNO:
        return 0;
    default:
        return IDOK;
    }
}

// Lives on the stack of ShowMessageBox and reaches the box procedure by address through lParam, so
// the procedure copies the info out.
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
            // A cancel can come to a box without a Cancel button. An OK box then ends with IDOK,
            // while a Yes/No box swallows the command and waits for a real answer.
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

bool IsUtf8Continuation(char c) {
    // UTF-8 continuation bytes have the form 10xxxxxx, so counting the other bytes counts code
    // points.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::size_t CharacterCount(std::string_view text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return !IsUtf8Continuation(c); }));
}

// The bytes of the first count characters of text (all of it when shorter).
std::size_t BytesOfCharacters(std::string_view text, std::size_t count) {
    std::size_t at = 0;
    for (std::size_t seen = 0; at < text.size(); ++at) {
        // Stops on the lead byte of the first character too many, so no character is split. For
        // "aéb" and a count of 2 it stops at byte 3, after both bytes of the é.
        if (!IsUtf8Continuation(text[at]) && seen++ == count)
            break;
    }
    return at;
}

// The box's own measures, in dialog units: a character is about 4 wide (6
// pixels, more than most of the font's letters take) and a line 8 high.
constexpr int CharacterWidth = 4;
constexpr int LineHeight = 8;
constexpr int Margin = 10;
constexpr int IconWidth = 30;
constexpr int IconHeight = 20;
constexpr int ButtonWidth = 50;
constexpr int ButtonHeight = 14;
constexpr int ButtonGap = 6;
constexpr int ButtonMargin = 8;
// Wide enough for about eighty characters; wider lines are wrapped.
constexpr int MaxTextWidth = 320;
constexpr int MinTextWidth = 40;

// The most dialog units that fit in pixels under toPixels.
int UnitsWithin(int pixels, int (*toPixels)(int)) {
    if (pixels <= 0)
        return 0;
    // A first estimate from the size of 8 units, which the two loops then correct for rounding. If
    // 8 units are 12 pixels, 100 pixels give 66, and the loops settle whether 67 still fits.
    // toPixels must grow with its argument, or the last loop would not end.
    int units = std::max(0, pixels * 8 / std::max(1, toPixels(8)));
    while (units > 0 && toPixels(units) > pixels)
        --units;
    while (toPixels(units + 1) <= pixels)
        ++units;
    return units;
}

} // namespace

// Splits at newlines, wraps each piece to the columns, then joins the lines again. Both limits are
// raised to at least 1, so each pass takes at least one character from a piece that is not empty.
// The lines are views into text until they are joined.
FittedText FitTextToBox(std::string_view text, int columns, int rows) {
    const std::size_t width = static_cast<std::size_t>(std::max(1, columns));
    const std::size_t most = static_cast<std::size_t>(std::max(1, rows));
    // One line more than fits tells that the text was cut; nothing past it
    // is looked at.
    std::vector<std::string_view> lines;
    std::size_t at = 0;
    while (lines.size() <= most) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view rest = text.substr(at, end - at);
        if (!rest.empty() && rest.back() == '\r')
            rest.remove_suffix(1);
        // The body runs once even for an empty piece, so blank lines in the message are kept.
        do {
            std::size_t cut = BytesOfCharacters(rest, width);
            std::size_t next = cut;
            // With a width of 10, "hello world again" is first cut after "hello worl"; the space
            // at 5 leaves 5 characters, just half the width, so the line becomes "hello". The
            // search looks one byte past the cut, so a space right after a full line counts as
            // well.
            if (cut < rest.size()) {
                // At the last space in the line's second half, if there is one.
                const std::size_t space = rest.substr(0, cut + 1).find_last_of(' ');
                if (space != std::string_view::npos && space > 0 &&
                    CharacterCount(rest.substr(0, space)) >= width / 2) {
                    cut = space;
                    next = space + 1;
                }
            }
            lines.push_back(rest.substr(0, cut));
            rest.remove_prefix(next);
            // cut and next differ only after a break at a space. Further spaces there are dropped
            // so that the next line does not start indented; a cut inside a word drops nothing.
            while (cut != next && !rest.empty() && rest.front() == ' ')
                rest.remove_prefix(1);
        } while (!rest.empty() && lines.size() <= most);
        if (end == text.size())
            break;
        at = end + 1;
    }
    // The mark takes the place of the last line that fits: five lines in three rows show two lines
    // and "...".
    if (lines.size() > most) {
        lines.resize(most);
        lines.back() = "...";
    }
    FittedText fitted;
    for (std::string_view line : lines) {
        if (fitted.Lines++ > 0)
            fitted.Shown += '\n';
        fitted.Shown += line;
        fitted.Longest = std::max(fitted.Longest, static_cast<int>(CharacterCount(line)));
    }
    return fitted;
}

// The pointer is good only until the box handles WM_DESTROY; null for a window that is not an open
// message box.
const MessageBoxInfo* MessageBoxInfoOf(WindowHandle box) {
    auto it = OpenBoxes().find(box.Id);
    return it == OpenBoxes().end() ? nullptr : &it->second;
}

} // namespace detail

using namespace detail;

int ShowMessageBox(WindowHandle owner, std::string_view text, std::string_view caption,
                   std::uint32_t flags) {
    std::vector<BoxButton> buttons = ButtonsFor(flags);
    const int count = static_cast<int>(buttons.size());
    const bool icon = (flags & MB_ICONMASK) != 0;
    const std::uint32_t style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;

    // The whole box, frame and all, stays within the work area of the
    // monitor it opens on; its text is cut to what the rest leaves.
    const Rect area = CentredDialogWorkArea(owner);
    const Rect insets = FrameInsets(style, WS_EX_DLGMODALFRAME);
    const int mostWidth =
        UnitsWithin(area.Width() - insets.Left - insets.Right, DialogUnitsToPixelsX);
    const int mostHeight =
        UnitsWithin(area.Height() - insets.Top - insets.Bottom, DialogUnitsToPixelsY);
    const int iconWidth = icon ? IconWidth : 0;
    const int textLeft = Margin + iconWidth;
    const int mostTextWidth = std::clamp(mostWidth - textLeft - Margin, 1, MaxTextWidth);
    const int buttonsHeight = Margin + ButtonHeight + ButtonMargin;
    // buttonsHeight is 10 + 14 + 8 = 32 units, so a work area 300 units high leaves (300 - 10 -
    // 32) / 8 = 32 lines.
    const int mostLines = std::max(1, (mostHeight - Margin - buttonsHeight) / LineHeight);
    const FittedText fitted =
        FitTextToBox(text, std::max(1, (mostTextWidth - 4) / CharacterWidth), mostLines);

    // Ten characters take 44 units; five would take 24 and are widened to 40. The inner min keeps
    // the lower bound from passing the upper one on a narrow monitor, which std::clamp does not
    // allow.
    const int textWidth = std::clamp(fitted.Longest * CharacterWidth + 4,
                                     std::min(MinTextWidth, mostTextWidth), mostTextWidth);
    // Buttons narrow only on a monitor too small for them.
    const int buttonWidth =
        std::clamp((mostWidth - 2 * Margin - (count - 1) * ButtonGap) / count, 1, ButtonWidth);
    // The gap after the last button is taken off again: three full buttons take 3 * 56 - 6 = 162
    // units.
    const int buttonsWidth = count * (buttonWidth + ButtonGap) - ButtonGap;
    const int width =
        std::min(mostWidth, std::max(textLeft + textWidth + Margin, buttonsWidth + 2 * Margin));
    int textHeight = fitted.Lines * LineHeight;
    // Short text beside an icon still gets the icon's height, or what the work area leaves if that
    // is less.
    if (icon)
        textHeight =
            std::max(textHeight, std::min(IconHeight, mostHeight - Margin - buttonsHeight));
    const int height = Margin + textHeight + buttonsHeight;

    DialogTemplate t;
    t.Caption = caption;
    t.Style = style;
    t.Width = width;
    t.Height = height;
    // The message is shown as written: an ampersand in it (a file's name)
    // marks no mnemonic.
    t.Controls.push_back(DialogControl{StaticClass, MessageBoxTextId, fitted.Shown, textLeft,
                                       Margin, textWidth, textHeight, SS_LEFT | SS_NOPREFIX, 0});
    int x = (width - buttonsWidth) / 2;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        std::uint32_t buttonStyle = WS_TABSTOP | (i == 0 ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        t.Controls.push_back(DialogControl{ButtonClass, buttons[i].Id, buttons[i].Text, x,
                                           height - ButtonMargin - ButtonHeight, buttonWidth,
                                           ButtonHeight, buttonStyle, 0});
        x += buttonWidth + ButtonGap;
    }
    BoxParams params;
    // The info keeps the whole message, while the control above shows only the fitted text.
    params.Info.Text = std::string(text);
    params.Info.Caption = std::string(caption);
    params.Info.Flags = flags;
    params.Info.Owner = owner;
    MessageBeep(flags & MB_ICONMASK);
    LResult result = RunModalDialogOfKind(t, owner, MessageBoxProc,
                                          reinterpret_cast<LParam>(&params), ModalKind::MessageBox);
    // A result of 0 or less names no button, so the caller gets what closing would answer, and
    // IDNO for Yes/No, where closing has no answer.
    if (result <= 0)
        result = CloseAnswer(flags) ? CloseAnswer(flags) : IDNO;
    return static_cast<int>(result);
}

} // namespace platform
