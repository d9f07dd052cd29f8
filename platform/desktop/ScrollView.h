// Vertical scrolling of list boxes and tree views. The backend keeps, for
// each such control, which row is at the top; a changed selection is
// scrolled into view, and the mouse wheel and the scroll bar move the rows
// without changing the selection, as on any desktop. Rectangles are in the
// client coordinates of the control's top-level window.
#pragma once

#include "platform/Types.h"

#include <cstddef>

namespace platform::detail {
struct ItemList;
} // namespace platform::detail

namespace platform::desktop {

struct ScrollLayout {
    // Where the rows are drawn: the inside of the frame without the bar.
    Rect Rows;
    int RowHeight = 1;
    int Count = 0;
    // Whole rows that fit in Rows.
    int Visible = 1;
    // The row at the top.
    int First = 0;
    bool HasBar = false;
    Rect Bar;
    Rect UpArrow;
    Rect DownArrow;
    // The bar between the arrows, and the thumb in it.
    Rect Track;
    Rect Thumb;

    int MaxFirst() const { return Count > Visible ? Count - Visible : 0; }
};

// The width of a vertical scroll bar at the current UI scale.
int ScrollBarWidth();

// Lays out the rows of a control with count rows of rowHeight inside inner.
// selectedRow (-1 for none) is scrolled into view when it changed since the
// last layout; contentKey changes when the contents were replaced, which
// scrolls the selection (or, without one, the top) into view. barAllowed
// says whether the control shows a bar when the rows do not fit.
ScrollLayout LayOutScroll(WindowHandle control, const Rect& inner, int rowHeight, int count,
                          int selectedRow, std::size_t contentKey, bool barAllowed);

// Moves the rows by delta (positive: further down the list); kept in range
// at the next layout. Answers whether the top row changed.
bool ScrollBy(WindowHandle control, const ScrollLayout& layout, int delta);
// Makes first the top row, kept in range.
bool ScrollTo(WindowHandle control, const ScrollLayout& layout, int first);
// The top row that puts the thumb's top edge at y on the track.
int FirstForThumbAt(const ScrollLayout& layout, int thumbTop);

// The contents' fingerprint of a list's entries, for LayOutScroll: a
// refilled list (another folder) starts at its top or at its selection.
std::size_t ContentKey(const detail::ItemList& items);

// Forgets a control's scroll position when it is destroyed.
void ForgetScroll(WindowHandle control);

} // namespace platform::desktop
