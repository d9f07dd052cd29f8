// Buttons: push buttons (with a picture for BS_BITMAP), check boxes and group
// boxes. A press goes to the button as a plain MouseDown.
#include "platform/controls/Button.h"
#include "platform/Dialog.h"
#include "platform/Messages.h"
#include "platform/WindowSystem.h"
#include "platform/desktop/Painter.h"
#include "platform/desktop/views/Views.h"

#include <array>

namespace platform::desktop {
namespace {

// The frame starts half a text height down, so that its top edge runs behind the middle of the
// label.
void PaintGroupBox(const Painter& p, const detail::Window& w, const Rect& r, ImU32 colour) {
    int top = r.Top + static_cast<int>(p.Size / 2);
    Rect frame{r.Left, top, r.Right, r.Bottom};
    p.Frame(frame, Shadow);
    // The light frame, one pixel down and right of the dark one, makes the line look etched.
    p.Frame(Rect{frame.Left + 1, frame.Top + 1, frame.Right + 1, frame.Bottom + 1}, Light);
    float width = p.LabelWidth(w.Text);
    // Clears both top lines behind the label, so it must come after the frames and before the
    // text. A label 40 pixels wide starts at 8 and ends at 48, and the gap runs from 6 to 50.
    p.Fill(Rect{r.Left + 6, r.Top, r.Left + 10 + static_cast<int>(width), top + 2}, Face);
    p.Label(static_cast<float>(r.Left + 8), static_cast<float>(r.Top), colour, w.Text);
}

// Without a state the box is still drawn, but never ticked.
void PaintCheckBox(const Painter& p, const detail::Window& w, const detail::ButtonState* state,
                   const Rect& r, ImU32 colour) {
    int box = ScaledInt(13);
    // Centred in the height: a box of 13 in a control from 0 to 20 starts at 3.
    int top = (r.Top + r.Bottom - box) / 2;
    // BS_LEFTTEXT puts the box at the right end, after its text.
    const bool leftText = (w.Style & BS_LEFTTEXT) != 0;
    const int boxLeft = leftText ? r.Right - box : r.Left;
    Rect square{boxLeft, top, boxLeft + box, top + box};
    p.Fill(Inset(square, 2), w.Enabled() ? WindowColour : Face);
    p.Sunken(square);
    if (state && state->Checked) {
        // The tick's points lie on a grid of 13 units, the box's unscaled size; a box of 26 pixels
        // gives s = 2, and the first point lands at 6, 12.
        float s = static_cast<float>(box) / 13.0f;
        float x = static_cast<float>(square.Left);
        float y = static_cast<float>(square.Top);
        p.List->AddPolyline(std::array<ImVec2, 3>{V(x + 3 * s, y + 6 * s),
                                                  V(x + 5.5f * s, y + 9 * s),
                                                  V(x + 10 * s, y + 3.5f * s)}
                                .data(),
                            3, colour, ImDrawFlags_None, 2.0f * s);
    }
    Rect label = leftText ? Rect{r.Left, r.Top, square.Left - ScaledInt(4), r.Bottom}
                          : Rect{square.Right + ScaledInt(4), r.Top, r.Right, r.Bottom};
    p.LabelIn(label, colour, w.Text, 0);
    if (Focused(w.Handle)) {
        float width = p.LabelWidth(w.Text);
        // The focus mark surrounds the measured text, not the whole label area.
        p.Dotted(Rect{label.Left - 1, (r.Top + r.Bottom) / 2 - static_cast<int>(p.Size / 2) - 1,
                      label.Left + static_cast<int>(width) + 2,
                      (r.Top + r.Bottom) / 2 + static_cast<int>(p.Size / 2) + 2});
    }
}

void PaintButton(const Painter& p, const LayoutInput& input, const PlainLayout& layout) {
    const detail::Window& w = *input.Control;
    const Rect& r = layout.Bounds;
    // Null when the control holds no button state; the button is then drawn raised, with its text.
    const auto* state = dynamic_cast<const detail::ButtonState*>(w.Control.get());
    std::uint32_t kind = w.Style & BS_TYPEMASK;
    ImU32 colour = w.Enabled() ? TextColour : GrayText;
    if (kind == BS_GROUPBOX) {
        PaintGroupBox(p, w, r, colour);
        return;
    }
    if (kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX) {
        PaintCheckBox(p, w, state, r, colour);
        return;
    }
    bool pushed = state && state->Pushed;
    bool isDefault = kind == BS_DEFPUSHBUTTON;
    p.Fill(r, Face);
    Rect body = r;
    // The black frame uses up the outermost pixel, so the body shrinks by one to keep its edge
    // visible inside it.
    if (isDefault || Focused(w.Handle)) {
        p.Frame(r, Black);
        body = Inset(r, 1);
    }
    if (pushed) {
        p.Frame(body, Shadow);
    } else {
        p.Raised(body);
    }
    int shift = pushed ? 1 : 0;
    // A pushed button's picture or text moves one pixel right and down, while its edge stays in
    // place.
    Rect inner{body.Left + shift, body.Top + shift, body.Right + shift, body.Bottom + shift};
    if ((w.Style & BS_BITMAP) && state && state->Image) {
        DrawImage(p, state->Image, inner);
    } else {
        // The clip follows the unshifted body, so long text can't run over the edge even when
        // pushed.
        p.Clip(Inset(body, 2));
        p.LabelIn(inner, colour, w.Text, 1);
        p.Unclip();
    }
    if (Focused(w.Handle))
        p.Dotted(Inset(body, 3));
}

} // namespace

constexpr ControlView ButtonView = MakeView<LayOutPlain, PaintButton>(detail::ButtonProc);

} // namespace platform::desktop
