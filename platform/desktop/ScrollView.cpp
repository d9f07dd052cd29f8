/*
 * Remembers, by control id, which row is at the top of a scrolled control, and derives from it the
 * rectangles for its rows and scroll bar. LayOutScroll measures first, then reconciles the
 * remembered row with the selection and the content key, clamps it, and only then places the
 * thumb. ScrollTo and ScrollBy take their range from such a layout but write only the memory, so a
 * new position shows at the next LayOutScroll.
 */
#include "platform/desktop/ScrollView.h"

#include "platform/controls/ItemList.h"
#include "platform/desktop/ControlGeometry.h"
#include "platform/desktop/DesktopState.h"

#include <algorithm>
#include <functional>
#include <map>

namespace platform::desktop {
namespace {

// By window id. UI thread only.
std::map<std::uint32_t, ScrollMemory>& Memories() {
    return Desktop().Scroll;
}

constexpr int BaseBarWidth = 16;
constexpr int BaseMinThumb = 8;

int ClampFirst(const ScrollLayout& layout, int first) {
    return std::clamp(first, 0, layout.MaxFirst());
}

// Moves as little as possible: a row already in view changes nothing. With First 5 and Visible 10,
// row 20 gives First 11, which makes it the last visible row.
void ScrollIntoView(ScrollMemory& memory, const ScrollLayout& layout, int row) {
    if (row < 0)
        return;
    if (row < memory.First)
        memory.First = row;
    else if (row >= memory.First + layout.Visible)
        memory.First = row - layout.Visible + 1;
}

void PlaceThumb(ScrollLayout& layout) {
    int track = layout.Track.Height();
    // Capped at the track, because std::clamp below needs its lower bound no greater than its
    // upper one.
    int minThumb = std::min(track, ScaledInt(BaseMinThumb));
    // The thumb takes the share of the track that the visible rows take of all rows. A track of
    // 100 with 10 of 40 rows visible gives a thumb of 25 and a travel of 75; First 15 of at most
    // 30 then puts it at offset 37.
    int thumb = layout.Count > 0 ? track * layout.Visible / layout.Count : track;
    thumb = std::clamp(thumb, minThumb, track);
    int travel = track - thumb;
    int maxFirst = layout.MaxFirst();
    int offset = maxFirst > 0 ? travel * layout.First / maxFirst : 0;
    layout.Thumb = Rect{layout.Track.Left, layout.Track.Top + offset, layout.Track.Right,
                        layout.Track.Top + offset + thumb};
}

} // namespace

int ScrollBarWidth() {
    return ScaledInt(BaseBarWidth);
}

ScrollLayout LayOutScroll(WindowHandle control, const Rect& inner, int rowHeight, int count,
                          int selectedRow, std::size_t contentKey, bool barAllowed) {
    ScrollLayout layout;
    layout.Rows = inner;
    layout.RowHeight = std::max(1, rowHeight);
    layout.Count = count;
    // At least one row counts as visible even when inner is lower than a row, so the thumb and
    // range sums stay meaningful.
    layout.Visible = std::max(1, inner.Height() / layout.RowHeight);
    int barWidth = ScrollBarWidth();
    // A bar only where it leaves room for the rows and for its own arrows.
    layout.HasBar = barAllowed && count > layout.Visible && inner.Width() > 2 * barWidth &&
                    inner.Height() >= 2 * barWidth;
    if (layout.HasBar) {
        layout.Rows.Right = inner.Right - barWidth;
        layout.Bar = Rect{layout.Rows.Right, inner.Top, inner.Right, inner.Bottom};
        int arrow = std::min(barWidth, inner.Height() / 2);
        layout.UpArrow = Rect{layout.Bar.Left, inner.Top, inner.Right, inner.Top + arrow};
        layout.DownArrow = Rect{layout.Bar.Left, inner.Bottom - arrow, inner.Right, inner.Bottom};
        layout.Track =
            Rect{layout.Bar.Left, layout.UpArrow.Bottom, inner.Right, layout.DownArrow.Top};
    }

    ScrollMemory& memory = Memories()[control.Id];
    if (!memory.Seen || memory.SeenContent != contentKey) {
        if (selectedRow >= 0)
            ScrollIntoView(memory, layout, selectedRow);
        else
            memory.First = 0;
    } else if (selectedRow != memory.SeenSelection) {
        // Only a changed selection scrolls; doing this at every layout would undo the wheel and
        // the bar while the selected row is out of view.
        ScrollIntoView(memory, layout, selectedRow);
    }
    memory.Seen = true;
    memory.SeenContent = contentKey;
    memory.SeenSelection = selectedRow;
    // The list may have shrunk or the control grown since the last layout, so the remembered row
    // is clamped too, not just the returned one.
    memory.First = ClampFirst(layout, memory.First);
    layout.First = memory.First;
    if (layout.HasBar)
        PlaceThumb(layout);
    return layout;
}

bool ScrollTo(WindowHandle control, const ScrollLayout& layout, int first) {
    ScrollMemory& memory = Memories()[control.Id];
    int clamped = ClampFirst(layout, first);
    bool changed = clamped != memory.First;
    memory.First = clamped;
    return changed;
}

bool ScrollBy(WindowHandle control, const ScrollLayout& layout, int delta) {
    return ScrollTo(control, layout, layout.First + delta);
}

int FirstForThumbAt(const ScrollLayout& layout, int thumbTop) {
    int travel = layout.Track.Height() - layout.Thumb.Height();
    if (travel <= 0)
        return 0;
    // Inverts PlaceThumb: with travel 75 and 30 as the last top row, offset 37 gives (1110 + 37) /
    // 75 = 15, the row that put the thumb there.
    int offset = std::clamp(thumbTop - layout.Track.Top, 0, travel);
    // The nearest row, so the thumb follows the pointer without lagging behind.
    return (offset * layout.MaxFirst() + travel / 2) / travel;
}

std::size_t ContentKey(const detail::ItemList& items) {
    std::size_t key = static_cast<std::size_t>(items.Count());
    // Multiplying before adding makes the order of entries count, not only their texts.
    for (const detail::ListEntry& entry : items.Entries)
        key = key * 31 + std::hash<std::string>{}(entry.Text);
    return key;
}

void ForgetScroll(WindowHandle control) {
    Memories().erase(control.Id);
}

} // namespace platform::desktop
