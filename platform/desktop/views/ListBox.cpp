// List boxes: rows in a sunken frame, with a scroll bar where they do not
// fit. A press selects the row it lands on, or works the scroll bar.
#include "platform/controls/ListBox.h"
#include "platform/Dialog.h"
#include "platform/Messages.h"
#include "platform/UserInput.h"
#include "platform/Window.h"
#include "platform/WindowSystem.h"
#include "platform/desktop/InputRouter.h"
#include "platform/desktop/Painter.h"
#include "platform/desktop/views/Views.h"

namespace platform::desktop {
namespace {

// The rows inside the frame of a list box whose rectangle is bounds.
ScrollLayout LayOutListBox(const detail::Window& list, const detail::ListBoxState& state,
                           const Rect& bounds) {
    // Two pixels on each side stay free for the sunken frame, so that rows and scroll bar don't
    // paint over it.
    Rect inner{bounds.Left + 2, bounds.Top + 2, bounds.Right - 2, bounds.Bottom - 2};
    return LayOutScroll(list.Handle, inner, ListRowHeight(), state.Items.Count(),
                        state.Items.Selection, ContentKey(state.Items),
                        (list.Style & WS_VSCROLL) != 0);
}

struct ListBoxLayout {
    // False for a control without list state; ScrollRows() then answers none, so there is nothing
    // to scroll.
    bool HasState = false;
    ScrollLayout Rows;

    std::optional<ScrollLayout> ScrollRows() const {
        return HasState ? std::optional<ScrollLayout>(Rows) : std::nullopt;
    }
};

ListBoxLayout LayOut(const LayoutInput& input) {
    const detail::Window& w = *input.Control;
    const auto* state = dynamic_cast<const detail::ListBoxState*>(w.Control.get());
    if (!state)
        return ListBoxLayout{};
    return ListBoxLayout{true, LayOutListBox(w, *state, input.Bounds)};
}

void PaintListBox(const Painter& p, const LayoutInput& input, const ListBoxLayout& layout) {
    const detail::Window& w = *input.Control;
    const auto* state = dynamic_cast<const detail::ListBoxState*>(w.Control.get());
    p.Fill(input.Bounds, w.Enabled() ? WindowColour : Face);
    p.Sunken(input.Bounds);
    if (!state || !layout.HasState)
        return;
    const ScrollLayout& scroll = layout.Rows;
    const Rect& rows = scroll.Rows;
    p.Clip(rows);
    // Tries one row past Visible and lets the clip cut what sticks out. With First 2, Visible 5
    // and 20 entries it draws entries 2 to 7.
    for (int i = 0; i < scroll.Visible + 1 && scroll.First + i < state->Items.Count(); ++i) {
        int index = scroll.First + i;
        Rect line{rows.Left, rows.Top + i * scroll.RowHeight, rows.Right,
                  rows.Top + (i + 1) * scroll.RowHeight};
        bool selected = index == state->Items.Selection;
        if (selected)
            p.Fill(line, Highlight);
        p.TextIn(line, selected ? HighlightText : (w.Enabled() ? TextColour : GrayText),
                 state->Items.Entries[static_cast<std::size_t>(index)].Text, 0, 2.0f);
        if (selected && input.Focused)
            p.Dotted(line);
    }
    p.Unclip();
    DrawScrollBar(p, scroll, w.Enabled());
}

void PressListBox(const PressInput& press, ListBoxLayout (*layOut)(const LayoutInput&)) {
    WindowHandle list = press.Control;
    // Focus moves first, since its handlers may change or destroy the list; state, window and
    // layout are therefore fetched only afterwards.
    FocusControl(list);
    auto* state = detail::ControlStateOf<detail::ListBoxState>(list);
    detail::Window* w = detail::FindWindow(list);
    if (!state || !w)
        return;
    // No font is needed, as the list's layout measures no text.
    ScrollLayout layout = layOut(LayoutInputOf(*w, nullptr)).Rows;
    const Point& client = press.Client;
    // The scroll bar is asked before the rows, so a press it takes never changes the selection.
    if (PressScrollBar(list, layout, client))
        return;
    const Rect& rows = layout.Rows;
    if (!rows.Contains(client))
        return;
    // With First 3, rows 16 pixels high and a press 40 pixels below the top, 40 / 16 gives 2, so
    // entry 5 is hit.
    int index = layout.First + (client.Y - rows.Top) / layout.RowHeight;
    // A press in the blank space under the last entry gives an index past the end and leaves the
    // selection alone.
    if (!state->Items.Valid(index))
        return;
    if (press.DoubleClick)
        DoubleClickListEntry(list, index);
    else
        SelectListEntry(list, index);
}

} // namespace

// As ListBoxLayout has ScrollRows(), MakeView also fills in the entry's Rows, from the same layout
// that painting and presses use.
constexpr ControlView ListBoxView =
    MakeView<LayOut, PaintListBox, PressListBox>(detail::ListBoxProc);

} // namespace platform::desktop
