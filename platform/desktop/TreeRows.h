// The rows a tree view shows, walked without building a list, for drawing
// and for hit testing alike.
#pragma once

#include "platform/Messages.h"
#include "platform/WindowSystem.h"
#include "platform/controls/TreeView.h"
#include "platform/desktop/ControlGeometry.h"
#include "platform/desktop/ScrollView.h"

#include <algorithm>
#include <cstdint>

namespace platform::desktop {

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

namespace tree_rows_detail {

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

} // namespace tree_rows_detail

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
    tree_rows_detail::Walk(state, state.RootItems, 0, 0, index, layout, wrapped);
}

// The layout of a tree view inside inner, scrolled as the user left it or
// so that a changed selection is in view.
inline TreeRowLayout LayOutTreeRows(const detail::Window& tree, const detail::TreeViewState& state,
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
    tree_rows_detail::Walk(state, state.RootItems, 0, 0, index, all, find);
    // New items (handles are never reused) mean new contents; expanding and
    // collapsing do not.
    std::size_t key = static_cast<std::size_t>(state.NextHandle);
    layout.Scroll = LayOutScroll(tree.Handle, inner, layout.RowHeight, count, selected, key, true);
    layout.Inner = layout.Scroll.Rows;
    layout.FirstRow = layout.Scroll.First;
    return layout;
}

} // namespace platform::desktop
