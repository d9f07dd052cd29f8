// Statics: text, frames, etched lines and pictures. A press goes to the
// static as a plain MouseDown (which passes it on without SS_NOTIFY).
#include "platform/controls/Static.h"
#include "platform/Dialog.h"
#include "platform/Messages.h"
#include "platform/Mnemonic.h"
#include "platform/WindowSystem.h"
#include "platform/desktop/Painter.h"
#include "platform/desktop/views/Views.h"

namespace platform::desktop {
namespace {

void PaintStatic(const Painter& p, const LayoutInput& input, const PlainLayout& layout) {
    const detail::Window& w = *input.Control;
    const Rect& r = layout.Bounds;
    std::uint32_t kind = w.Style & SS_TYPEMASK;
    ImU32 colour = w.Enabled() ? TextColour : GrayText;
    switch (kind) {
    case SS_BLACKFRAME:
        if ((w.Style & SS_SUNKEN) || (w.ExStyle & (WS_EX_STATICEDGE | WS_EX_CLIENTEDGE))) {
            p.Edge(r, Shadow, Light);
            p.Frame(Inset(r, 1), Black);
        } else {
            p.Frame(r, Black);
        }
        return;
    case SS_ETCHEDHORZ:
        p.HLine(r.Left, r.Right, r.Top, Shadow);
        p.HLine(r.Left, r.Right, r.Top + 1, Light);
        return;
    case SS_ETCHEDVERT:
        p.VLine(r.Left, r.Top, r.Bottom, Shadow);
        p.VLine(r.Left + 1, r.Top, r.Bottom, Light);
        return;
    case SS_ETCHEDFRAME:
        p.Frame(r, Shadow);
        p.Frame(Inset(r, 1), Light);
        return;
    case SS_BITMAP:
        if (auto* state = dynamic_cast<const detail::StaticState*>(w.Control.get()))
            DrawImage(p, state->Image, r);
        return;
    default:
        break;
    }
    // A text static: its mnemonic shown as a label's unless SS_NOPREFIX.
    MnemonicText label;
    if (w.Style & SS_NOPREFIX)
        label.Shown = w.Text;
    else
        label = ShowMnemonic(w.Text);
    if (kind != SS_CENTER && kind != SS_RIGHT) {
        // One line that fits is drawn as a label; wrapped text shows no line
        // under its letter.
        if (label.Underlined != std::string::npos && w.Text.find('\n') == std::string::npos &&
            p.Width(label.Shown) <= static_cast<float>(r.Width()))
            p.Label(static_cast<float>(r.Left), static_cast<float>(r.Top), colour, w.Text);
        else {
            // Text that wraps into more lines than the control holds stays
            // inside it, clear of the controls below.
            p.Clip(r);
            DrawTextBlock(p, r, label.Shown, colour);
            p.Unclip();
        }
        return;
    }
    // Each line on its own, aligned in the control's width.
    std::string_view text = label.Shown;
    std::size_t offset = 0;
    float y = static_cast<float>(r.Top);
    while (!text.empty() || y == static_cast<float>(r.Top)) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        float width = p.Width(line);
        float x = kind == SS_CENTER ? (static_cast<float>(r.Left + r.Right) - width) * 0.5f
                                    : static_cast<float>(r.Right) - width;
        p.Text(std::floor(x), y, colour, line);
        if (label.Underlined >= offset && label.Underlined < offset + line.size()) {
            std::size_t at = label.Underlined - offset;
            float left = std::floor(x) + p.Width(line.substr(0, at));
            float right = std::floor(x) + p.Width(line.substr(0, at + 1));
            p.HLine(static_cast<int>(left), static_cast<int>(right),
                    static_cast<int>(std::floor(y + p.Size)), colour);
        }
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
        offset += end + 1;
        y += p.LineHeight();
    }
}

} // namespace

PlainLayout LayOutPlain(const LayoutInput& input) {
    return PlainLayout{input.Bounds};
}

constexpr ControlView StaticView = MakeView<LayOutPlain, PaintStatic>(detail::StaticProc);

} // namespace platform::desktop
