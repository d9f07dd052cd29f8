// Drop-down lists: a box showing the selection with its drop button, and the
// open list drawn above every other control of the window. A press on the box
// opens or closes the list; while it is open the list takes every press.
#include "platform/controls/ComboBox.h"
#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/Messages.h"
#include "platform/UserInput.h"
#include "platform/Window.h"
#include "platform/WindowSystem.h"
#include "platform/desktop/DialogPainter.h"
#include "platform/desktop/InputRouter.h"
#include "platform/desktop/NativeWindows.h"
#include "platform/desktop/Painter.h"
#include "platform/desktop/views/Views.h"

#include <algorithm>

namespace platform::desktop {
namespace {

// At 96 dpi.
constexpr int BaseComboRow = 16;

// The open list below the box, or above it where the window (clientHeight
// high) has no room below; empty when the list is closed.
Rect ComboListRect(const Rect& bounds, const detail::ComboBoxState& state, int clientHeight) {
    if (!state.Dropped)
        return Rect{};
    int height = std::max(state.OpenListHeight - bounds.Height(), ComboRowHeight() + 2);
    // A list never shows more rows than it has, nor fewer than one.
    int rows = std::max(1, state.Items.Count());
    height = std::min(height, rows * ComboRowHeight() + 2);
    // The list is drawn inside the dialog's window, so it opens where there is room.
    int below = clientHeight - bounds.Bottom;
    int above = bounds.Top;
    bool down = height <= below || below >= above;
    height = std::min(height, down ? below : above);
    // Whole rows only, and at least one.
    height = std::max(1, (height - 2) / ComboRowHeight()) * ComboRowHeight() + 2;
    if (down)
        return Rect{bounds.Left, bounds.Bottom, bounds.Right, bounds.Bottom + height};
    return Rect{bounds.Left, bounds.Top - height, bounds.Right, bounds.Top};
}

// The rows of the open list; a list opened again starts at its selection once
// ForgetScroll was called on closing.
ScrollLayout LayOutComboList(const detail::Window& combo, const detail::ComboBoxState& state,
                             const Rect& bounds, int clientHeight) {
    Rect list = ComboListRect(bounds, state, clientHeight);
    Rect inner{list.Left + 1, list.Top + 1, list.Right - 1, list.Bottom - 1};
    return LayOutScroll(combo.Handle, inner, ComboRowHeight(), state.Items.Count(),
                        state.Items.Selection, ContentKey(state.Items), true);
}

// Borrows State from the control, so a layout serves one paint or press and is not kept. State is
// null when the control holds no combo box state.
struct ComboLayout {
    const detail::ComboBoxState* State = nullptr;
    Rect Box;
    Rect Button;
    // The open list and its rows; only while it is open.
    Rect List;
    ScrollLayout Rows;

    bool Dropped() const { return State && State->Dropped; }
    // Having this method makes MakeView fill in the entry's Rows. A closed list answers none, so
    // there are no rows to scroll.
    std::optional<ScrollLayout> ScrollRows() const {
        return Dropped() ? std::optional<ScrollLayout>(Rows) : std::nullopt;
    }
};

ComboLayout LayOut(const LayoutInput& input) {
    const detail::Window& w = *input.Control;
    ComboLayout layout;
    layout.State = dynamic_cast<const detail::ComboBoxState*>(w.Control.get());
    layout.Box = input.Bounds;
    Rect inner = Inset(input.Bounds, 2);
    // The button is square in a low box and otherwise as wide as ScaledInt(16). Where that is 16,
    // an inner height of 12 gives 12 and a height of 20 gives 16.
    int buttonWidth = std::min(inner.Height(), ScaledInt(16));
    layout.Button = Rect{inner.Right - buttonWidth, inner.Top, inner.Right, inner.Bottom};
    // List and Rows keep their defaults while the list is closed, so readers must test Dropped()
    // first.
    if (layout.Dropped()) {
        layout.List = ComboListRect(input.Bounds, *layout.State, input.ClientHeight);
        layout.Rows = LayOutComboList(w, *layout.State, input.Bounds, input.ClientHeight);
    }
    return layout;
}

void DrawDropArrow(const Painter& p, const Rect& button, bool enabled) {
    float cx = static_cast<float>(button.Left + button.Right) * 0.5f;
    float cy = static_cast<float>(button.Top + button.Bottom) * 0.5f;
    float s = Scaled(3.5f);
    // Two corners above the centre and one below it make the arrow point down.
    p.Triangle(V(cx - s, cy - s * 0.5f), V(cx + s, cy - s * 0.5f), V(cx, cy + s * 0.6f),
               enabled ? TextColour : GrayText);
}

void PaintCombo(const Painter& p, const LayoutInput& input, const ComboLayout& layout) {
    const detail::Window& w = *input.Control;
    const detail::ComboBoxState* state = layout.State;
    const Rect& r = layout.Box;
    p.Fill(r, w.Enabled() ? WindowColour : Face);
    p.Sunken(r);
    Rect inner = Inset(r, 2);
    const Rect& button = layout.Button;
    p.Fill(button, Face);
    bool dropped = layout.Dropped();
    if (dropped)
        p.Frame(button, Shadow);
    else
        p.Raised(button);
    DrawDropArrow(p, button, w.Enabled());
    // A list opened again starts at its selection.
    if (!dropped)
        ForgetScroll(w.Handle);
    // With no valid selection the box stays empty, and the index used below is known to be in
    // range.
    if (!state || !state->Items.Valid(state->Items.Selection))
        return;
    Rect textArea{inner.Left + 1, inner.Top + 1, button.Left - 1, inner.Bottom - 1};
    // While the list is open, the highlight belongs to its marked row and not to the box.
    bool focused = input.Focused && !dropped;
    if (focused)
        p.Fill(textArea, Highlight);
    p.Clip(textArea);
    // The padding is one less than in the open list because textArea already starts one pixel
    // further in.
    p.TextIn(textArea, focused ? HighlightText : (w.Enabled() ? TextColour : GrayText),
             state->Items.Entries[static_cast<std::size_t>(state->Items.Selection)].Text, 0,
             static_cast<float>(EditPadding - 1));
    p.Unclip();
    if (focused)
        p.Dotted(textArea);
}

// The open list, with the row under the pointer marked (else the selection).
void PaintOpenList(const Painter& p, const LayoutInput& input, const ComboLayout& layout) {
    // The entry's PaintAbove may be called for a closed combo box too, which has nothing to draw
    // here.
    if (!layout.Dropped())
        return;
    const detail::ComboBoxState& state = *layout.State;
    const ScrollLayout& scroll = layout.Rows;
    p.Fill(layout.List, WindowColour);
    p.Frame(layout.List, Black);
    const Rect& rows = scroll.Rows;
    const PointerView& pointer = Pointer();
    // The pointer's client position is used only when it belongs to this combo's own top-level
    // window.
    bool here = pointer.Window == TopLevelOf(input.Control->Handle) && pointer.Inside;
    int hot = -1;
    // With rows from y = 40, a row height of 16 and First = 3, a pointer at y = 75 gives 3 + 35 /
    // 16 = 5.
    if (here && rows.Contains(pointer.Client))
        hot = scroll.First + (pointer.Client.Y - rows.Top) / scroll.RowHeight;
    // A pointer over blank space below the last entry gives an index that no row has, so no row is
    // marked.
    int marked = hot >= 0 ? hot : state.Items.Selection;
    p.Clip(rows);
    // One row more than Visible is drawn to fill a partly shown last line; the clip cuts off the
    // rest.
    for (int i = 0; i < scroll.Visible + 1 && scroll.First + i < state.Items.Count(); ++i) {
        int index = scroll.First + i;
        Rect line{rows.Left, rows.Top + i * scroll.RowHeight, rows.Right,
                  rows.Top + (i + 1) * scroll.RowHeight};
        bool isMarked = index == marked;
        if (isMarked)
            p.Fill(line, Highlight);
        p.TextIn(line, isMarked ? HighlightText : TextColour,
                 state.Items.Entries[static_cast<std::size_t>(index)].Text, 0,
                 static_cast<float>(EditPadding));
    }
    p.Unclip();
    DrawScrollBar(p, scroll, true);
}

// The press only toggles the list, so the layout function goes unused. Focus moves first, as its
// handlers may change the control, and the open state is read after that.
void PressCombo(const PressInput& press, ComboLayout (*)(const LayoutInput&)) {
    FocusControl(press.Control);
    if (ComboIsDropped(press.Control))
        CloseComboList(press.Control);
    else
        OpenComboList(press.Control);
}

// The open list takes the window's presses and wheel turns.
bool ListIsOpen(const detail::Window& combo) {
    const auto* state = dynamic_cast<const detail::ComboBoxState*>(combo.Control.get());
    return state && state->Dropped;
}

// A left press while the list is open, wherever it lands in the window: a row
// chooses, the list's scroll bar scrolls, anything else closes the list. A
// right press closes it.
void PressWithOpenList(WindowHandle combo, Point client, MouseButton button) {
    if (button != MouseButton::Left) {
        CloseComboList(combo);
        return;
    }
    detail::Window* w = detail::FindWindow(combo);
    if (!w || !detail::ControlStateOf<detail::ComboBoxState>(combo))
        return;
    ComboLayout layout = LayOut(LayoutInputOf(*w, nullptr));
    // The list's own scroll bar keeps it open.
    if (layout.Dropped() && PressScrollBar(combo, layout.Rows, client))
        return;
    if (layout.Dropped() && layout.Rows.Rows.Contains(client)) {
        int index = layout.Rows.First + (client.Y - layout.Rows.Rows.Top) / layout.Rows.RowHeight;
        if (layout.State->Items.Valid(index)) {
            ChooseComboEntry(combo, index);
            return;
        }
    }
    CloseComboList(combo);
}

} // namespace

int ComboRowHeight() {
    return ScaledInt(BaseComboRow);
}

constexpr ControlView ComboBoxView = [] {
    ControlView view =
        MakeView<LayOut, PaintCombo, PressCombo, nullptr, PaintOpenList>(detail::ComboBoxProc);
    view.TakesWindowInput = ListIsOpen;
    view.PressInWindow = PressWithOpenList;
    return view;
}();

} // namespace platform::desktop
