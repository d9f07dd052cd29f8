/*
 * Turns a control's bounds and state into pixel rectangles, and pointer coordinates back into
 * trackbar positions and text offsets. Lengths are given for 96 dpi and multiplied by UiScale at
 * the time of the call, so a changed scale shows at the next layout. LayOutTrackbar and
 * TrackbarPositionAt form a pair: the second inverts the travel computed by the first, so both
 * need the same state. Text is measured at FontPixels, the size Paint also hands to the painter.
 */
#include "platform/desktop/ControlGeometry.h"

#include "platform/Dialog.h"
#include "platform/Window.h"
#include "platform/desktop/NativeWindows.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

namespace platform::desktop {

namespace {

// 8-point text at 96 dpi is 11 pixels high (13 with its line gap).
constexpr float BaseFontPixels = 12.0f;
constexpr int BaseComboRow = 16;
constexpr int BaseListRow = 16;
constexpr int BaseThumbLength = 11;
constexpr int BaseThumbBreadth = 20;
constexpr int BaseChannelBreadth = 4;

bool IsUtf8Continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

float FontPixels() {
    return std::round(BaseFontPixels * static_cast<float>(UiScale()));
}

float Scaled(float pixels) {
    return pixels * static_cast<float>(UiScale());
}

int ScaledInt(int pixels) {
    return static_cast<int>(std::lround(pixels * UiScale()));
}

// Both positions are taken on screen and subtracted, so the control may be nested at any depth
// below its top-level window.
Rect RectInTopLevel(WindowHandle control) {
    WindowHandle top = TopLevelOf(control);
    Rect r = GetWindowRect(control);
    Point origin = ClientToScreen(top, Point{0, 0});
    if (top == control)
        return Rect{0, 0, r.Width(), r.Height()};
    return Rect{r.Left - origin.X, r.Top - origin.Y, r.Right - origin.X, r.Bottom - origin.Y};
}

TrackbarLayout LayOutTrackbar(const Rect& bounds, bool vertical,
                              const detail::TrackbarState& state) {
    TrackbarLayout layout;
    layout.Vertical = vertical;
    int length = ScaledInt(BaseThumbLength);
    int across = vertical ? bounds.Width() : bounds.Height();
    int breadth = std::max(4, std::min(ScaledInt(BaseThumbBreadth), across - 2));
    int channel = ScaledInt(BaseChannelBreadth);
    // Half a thumb plus a gap keeps the thumb inside the bounds at both ends: at scale 1 this is 5
    // + 4 = 9.
    int margin = length / 2 + ScaledInt(4);
    float start = static_cast<float>((vertical ? bounds.Top : bounds.Left) + margin);
    float end = static_cast<float>((vertical ? bounds.Bottom : bounds.Right) - margin);
    // A control shorter than its two margins gets a travel of zero length, for which
    // TrackbarPositionAt answers Minimum.
    if (end < start)
        end = start;
    layout.TravelStart = start;
    layout.TravelEnd = end;
    int range = state.Maximum - state.Minimum;
    // An empty range puts the thumb at the start instead of dividing by zero.
    float fraction =
        range > 0 ? static_cast<float>(state.Position - state.Minimum) / static_cast<float>(range)
                  : 0.0f;
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    // Bounds from 0 to 118 at scale 1 give a travel from 9 to 109, so position 25 of 0 to 100 is
    // centred at 34.
    int centre = static_cast<int>(std::lround(start + fraction * (end - start)));
    int middle = vertical ? (bounds.Left + bounds.Right) / 2 : (bounds.Top + bounds.Bottom) / 2;
    if (vertical) {
        layout.Channel = Rect{middle - channel / 2, static_cast<int>(start) - length / 2,
                              middle - channel / 2 + channel, static_cast<int>(end) + length / 2};
        // Adding the full size to the near edge keeps odd sizes whole: a length of 11 centred at
        // 34 runs from 29 to 40.
        layout.Thumb = Rect{middle - breadth / 2, centre - length / 2,
                            middle - breadth / 2 + breadth, centre - length / 2 + length};
    } else {
        layout.Channel = Rect{static_cast<int>(start) - length / 2, middle - channel / 2,
                              static_cast<int>(end) + length / 2, middle - channel / 2 + channel};
        layout.Thumb = Rect{centre - length / 2, middle - breadth / 2, centre - length / 2 + length,
                            middle - breadth / 2 + breadth};
    }
    return layout;
}

int TrackbarPositionAt(const TrackbarLayout& layout, const detail::TrackbarState& state,
                       float along) {
    float span = layout.TravelEnd - layout.TravelStart;
    if (span <= 0.0f || state.Maximum <= state.Minimum)
        return state.Minimum;
    // A drag beyond either end stays at that end. On a travel from 9 to 109 with positions 0 to
    // 10, a point at 35 gives 2.6, which rounds to 3.
    float fraction = std::clamp((along - layout.TravelStart) / span, 0.0f, 1.0f);
    int range = state.Maximum - state.Minimum;
    return state.Minimum + static_cast<int>(std::lround(fraction * static_cast<float>(range)));
}

int ComboRowHeight() {
    return ScaledInt(BaseComboRow);
}

Rect ComboListRect(const Rect& bounds, const detail::ComboBoxState& state, int clientHeight) {
    if (!state.Dropped)
        return Rect{};
    // OpenListHeight counts the closed box too, so its height comes off first.
    int height = std::max(state.OpenListHeight - bounds.Height(), ComboRowHeight() + 2);
    // A list never shows more rows than it has, nor fewer than one.
    int rows = std::max(1, state.Items.Count());
    height = std::min(height, rows * ComboRowHeight() + 2);
    // The list is drawn inside the dialog's window, so it opens where there is room.
    int below = clientHeight - bounds.Bottom;
    int above = bounds.Top;
    // With too little room on both sides the larger side wins, and a tie opens downwards.
    bool down = height <= below || below >= above;
    height = std::min(height, down ? below : above);
    // Whole rows only, and at least one.
    height = std::max(1, (height - 2) / ComboRowHeight()) * ComboRowHeight() + 2;
    if (down)
        return Rect{bounds.Left, bounds.Bottom, bounds.Right, bounds.Bottom + height};
    return Rect{bounds.Left, bounds.Top - height, bounds.Right, bounds.Top};
}

int ListRowHeight() {
    return ScaledInt(BaseListRow);
}

float TextWidth(ImFont* font, std::string_view text) {
    if (!font || text.empty())
        return 0.0f;
    // The huge maximum width and the zero wrap width keep the text on one line.
    return font->CalcTextSizeA(FontPixels(), 1e9f, 0.0f, text.data(), text.data() + text.size()).x;
}

// Measures the prefix up to each character's end and keeps the nearest edge. Edges at 0, 7 and 14
// with x = 10 give the edge at 7. On a tie the earlier offset stays, and without a font all widths
// are 0, so the result is 0.
std::size_t TextOffsetAt(ImFont* font, std::string_view text, float x) {
    std::size_t best = 0;
    float bestDistance = std::fabs(x);
    for (std::size_t i = 1; i <= text.size(); ++i) {
        // An offset inside a multi-byte character would split it, so just the offsets where a
        // character ends are tried.
        if (i < text.size() && IsUtf8Continuation(text[i]))
            continue;
        float distance = std::fabs(TextWidth(font, text.substr(0, i)) - x);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

} // namespace platform::desktop
