// Tree views: rows with their lines and expand buttons, scrolled as the user
// left them. A press on a button expands or collapses its item, one on a
// label selects it, and a double click on a label expands it too.
#include "platform/controls/TreeView.h"
#include "platform/Dialog.h"
#include "platform/Messages.h"
#include "platform/UserInput.h"
#include "platform/Window.h"
#include "platform/WindowSystem.h"
#include "platform/desktop/InputRouter.h"
#include "platform/desktop/Painter.h"
#include "platform/desktop/ScrollView.h"
#include "platform/desktop/views/Views.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace platform::desktop {
namespace {

// The rows a tree view shows are walked without building a list, for drawing
// and for hit testing alike.
struct TreeRowLayout {
    // Where the rows are drawn (the scroll bar's room left out).
    Rect Inner;
    int Left = 0;
    int Indent = 0;
    int RowHeight = 0;
    // Rows scrolled away at the top.
    int FirstRow = 0;
    bool LinesAtRoot = false;
    ScrollLayout Scroll;
};

struct TreeRow {
    TreeItem Item = 0;
    const detail::TreeNode* Node = nullptr;
    int Depth = 0;
    Rect Bounds;
    int ButtonCentreX = 0;
    int TextLeft = 0;
    bool HasNextSibling = false;
    bool IsFirstAtRoot = false;
    // Bit d: the ancestor at depth d has a sibling below, so its line runs on.
    std::uint64_t AncestorLines = 0;
    bool AncestorHasNextSibling(int depth) const {
        return depth < 64 && (AncestorLines >> depth) & 1u;
    }
};

template <typename Visit>
bool Walk(const detail::TreeViewState& state, const std::vector<TreeItem>& items, int depth,
          std::uint64_t lines, int& index, const TreeRowLayout& layout, Visit& visit) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        const detail::TreeNode* node = state.Find(items[i]);
        if (!node)
            continue;
        TreeRow row;
        row.Item = items[i];
        row.Node = node;
        row.Depth = depth;
        row.HasNextSibling = i + 1 < items.size();
        row.IsFirstAtRoot = depth == 0 && i == 0;
        row.AncestorLines = lines;
        int column = depth + (layout.LinesAtRoot ? 1 : 0);
        int top = layout.Inner.Top + (index - layout.FirstRow) * layout.RowHeight;
        row.Bounds = Rect{layout.Inner.Left, top, layout.Inner.Right, top + layout.RowHeight};
        row.ButtonCentreX = layout.Left + (column - 1) * layout.Indent + layout.Indent / 2;
        row.TextLeft = layout.Left + column * layout.Indent + 1;
        if (index >= layout.FirstRow && visit(row))
            return true;
        ++index;
        if (node->Expanded && !node->Children.empty()) {
            std::uint64_t below = lines;
            if (row.HasNextSibling && depth < 64)
                below |= std::uint64_t{1} << depth;
            if (Walk(state, node->Children, depth + 1, below, index, layout, visit))
                return true;
        }
    }
    return false;
}

// Calls visit(const TreeRow&) for each shown row from the first in view;
// visit answers true to stop.
template <typename Visit>
void VisitTreeRows(const detail::TreeViewState& state, const TreeRowLayout& layout, Visit visit) {
    int index = 0;
    auto wrapped = [&](const TreeRow& row) {
        if (row.Bounds.Top >= layout.Inner.Bottom)
            return true;
        if constexpr (std::is_same_v<decltype(visit(row)), bool>)
            return visit(row);
        else {
            visit(row);
            return false;
        }
    };
    Walk(state, state.RootItems, 0, 0, index, layout, wrapped);
}

// The layout of a tree view inside inner, scrolled as the user left it or
// so that a changed selection is in view.
TreeRowLayout LayOutTreeRows(const detail::Window& tree, const detail::TreeViewState& state,
                             const Rect& inner) {
    TreeRowLayout layout;
    layout.Inner = inner;
    layout.Left = inner.Left;
    layout.Indent = ScaledInt(19);
    layout.RowHeight = ListRowHeight();
    layout.LinesAtRoot = (tree.Style & TVS_LINESATROOT) != 0;
    int selected = -1;
    int count = 0;
    auto find = [&](const TreeRow& row) {
        if (row.Item == state.Selection)
            selected = count;
        ++count;
        return false;
    };
    TreeRowLayout all = layout;
    all.Inner.Bottom = 1 << 30;
    int index = 0;
    Walk(state, state.RootItems, 0, 0, index, all, find);
    // New items (handles are never reused) mean new contents; expanding and
    // collapsing do not.
    std::size_t key = static_cast<std::size_t>(state.NextHandle);
    layout.Scroll = LayOutScroll(tree.Handle, inner, layout.RowHeight, count, selected, key, true);
    layout.Inner = layout.Scroll.Rows;
    layout.FirstRow = layout.Scroll.First;
    return layout;
}

// HasState tells an empty tree from a window that has no tree state. In the second case Rows holds
// only defaults, and ScrollRows hides them by returning nothing.
struct TreeLayout {
    bool HasState = false;
    TreeRowLayout Rows;

    std::optional<ScrollLayout> ScrollRows() const {
        return HasState ? std::optional<ScrollLayout>(Rows.Scroll) : std::nullopt;
    }
};

TreeLayout LayOut(const LayoutInput& input) {
    const detail::Window& w = *input.Control;
    const auto* state = dynamic_cast<const detail::TreeViewState*>(w.Control.get());
    if (!state)
        return TreeLayout{};
    // The rows lie inside the sunken frame.
    return TreeLayout{true, LayOutTreeRows(w, *state, Inset(input.Bounds, 2))};
}

void PaintTreeView(const Painter& p, const LayoutInput& input, const TreeLayout& tree) {
    const detail::Window& w = *input.Control;
    const auto* state = dynamic_cast<const detail::TreeViewState*>(w.Control.get());
    p.Fill(input.Bounds, WindowColour);
    p.Sunken(input.Bounds);
    // The background and frame are already drawn, so a control without state still shows as an
    // empty box.
    if (!state || !tree.HasState)
        return;
    const TreeRowLayout& layout = tree.Rows;
    p.Clip(layout.Inner);
    bool lines = (w.Style & TVS_HASLINES) != 0;
    bool buttons = (w.Style & TVS_HASBUTTONS) != 0;
    bool focused = input.Focused;
    VisitTreeRows(*state, layout, [&](const TreeRow& row) {
        const detail::TreeNode& node = *row.Node;
        int midY = (row.Bounds.Top + row.Bounds.Bottom) / 2;
        int centre = row.ButtonCentreX;
        if (lines) {
            // Dotted connectors: across to the item, and down to the next sibling.
            for (int x = centre; x < row.TextLeft - 2; x += 2)
                p.Fill(Rect{x, midY, x + 1, midY + 1}, Shadow);
            // The first root row has nothing above it, so its line starts at the middle. A last
            // sibling's line stops at the middle, which forms the corner.
            int top = row.IsFirstAtRoot ? midY : row.Bounds.Top;
            int bottom = row.HasNextSibling ? row.Bounds.Bottom : midY;
            for (int y = top; y < bottom; y += 2)
                p.Fill(Rect{centre, y, centre + 1, y + 1}, Shadow);
            // An ancestor with a later sibling needs its line carried on through this row, in that
            // ancestor's own column. With Left 2 and Indent 16, depth 1 puts it at 2 + 16 + 8 =
            // 26.
            for (int depth = 0; depth < row.Depth; ++depth) {
                if (!row.AncestorHasNextSibling(depth))
                    continue;
                int x = layout.Left + depth * layout.Indent + layout.Indent / 2;
                for (int y = row.Bounds.Top; y < row.Bounds.Bottom; y += 2)
                    p.Fill(Rect{x, y, x + 1, y + 1}, Shadow);
            }
        }
        if (buttons && node.HasButton()) {
            // The added 1 makes the width odd, so the centre pixel has equal sides: a half of 4
            // gives a box 9 wide. Filling it first covers the connectors drawn beneath, so the
            // button must come after them.
            int half = ScaledInt(4);
            Rect box{centre - half, midY - half, centre + half + 1, midY + half + 1};
            p.Fill(box, WindowColour);
            p.Frame(box, Shadow);
            p.HLine(centre - half + 2, centre + half - 1, midY, TextColour);
            // The upright stroke turns the minus into a plus for a collapsed item.
            if (!node.Expanded)
                p.VLine(centre, midY - half + 2, midY + half - 1, TextColour);
        }
        float width = p.Width(node.Text);
        Rect label{row.TextLeft, row.Bounds.Top, row.TextLeft + static_cast<int>(width) + 4,
                   row.Bounds.Bottom};
        bool selected = row.Item == state->Selection;
        // Without the focus, the selection shows only under TVS_SHOWSELALWAYS, and then in the
        // face colour with ordinary text.
        bool showSelection = selected && (focused || (w.Style & TVS_SHOWSELALWAYS));
        if (showSelection)
            p.Fill(label, focused ? Highlight : Face);
        p.TextIn(label, showSelection && focused ? HighlightText : TextColour, node.Text, 0, 2.0f);
        if (selected && focused)
            p.Dotted(label);
    });
    // The clip covers only the rows' area, so it is lifted before the scroll bar is drawn.
    p.Unclip();
    DrawScrollBar(p, layout.Scroll, w.Enabled());
}

void PressTreeView(const PressInput& press, TreeLayout (*layOut)(const LayoutInput&)) {
    WindowHandle tree = press.Control;
    // The focus moves first; the window and its state are fetched afterwards, so neither pointer
    // dates from before the change.
    FocusControl(tree);
    detail::Window* w = detail::FindWindow(tree);
    if (!w || !detail::ControlStateOf<detail::TreeViewState>(tree))
        return;
    const auto& state = *detail::ControlStateOf<detail::TreeViewState>(tree);
    TreeRowLayout layout = layOut(LayoutInputOf(*w, nullptr)).Rows;
    const Point& client = press.Client;
    // The scroll bar gets the press before the rows do, and a press it takes selects nothing.
    if (PressScrollBar(tree, layout.Scroll, client))
        return;
    TreeItem item = 0;
    bool onButton = false;
    VisitTreeRows(state, layout, [&](const TreeRow& row) {
        if (!row.Bounds.Contains(client))
            return false;
        // The button's hit range is one unit wider on each side than the painted half of 4, before
        // scaling, and covers the full row height. A press left of the text and off the button
        // ends the search with no item, so it neither selects nor toggles.
        int half = ScaledInt(5);
        if ((w->Style & TVS_HASBUTTONS) && row.Node->HasButton() &&
            std::abs(client.X - row.ButtonCentreX) <= half) {
            item = row.Item;
            onButton = true;
        } else if (client.X >= row.TextLeft) {
            item = row.Item;
        }
        return true;
    });
    if (!item)
        return;
    if (onButton) {
        ToggleTreeItem(tree, item);
        return;
    }
    SelectTreeItem(tree, item);
    if (!press.DoubleClick || !IsWindow(tree))
        return;
    // The selection's handler may have changed the tree, or destroyed it.
    auto* now = detail::ControlStateOf<detail::TreeViewState>(tree);
    // The item is found again by its handle, since a node pointer taken before the selection might
    // no longer hold. An item without a button is left as it is.
    const detail::TreeNode* node = now ? now->Find(item) : nullptr;
    if (node && node->HasButton())
        ToggleTreeItem(tree, item);
}

} // namespace

constexpr ControlView TreeViewView =
    MakeView<LayOut, PaintTreeView, PressTreeView>(detail::TreeViewProc);

} // namespace platform::desktop
