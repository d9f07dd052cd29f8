// Trackbars: a sunken channel and a raised thumb. A press on the thumb holds
// it, so that each move drags it a step; a press beside it pages.
#include "platform/controls/Trackbar.h"
#include "platform/Dialog.h"
#include "platform/Messages.h"
#include "platform/UserInput.h"
#include "platform/Window.h"
#include "platform/WindowSystem.h"
#include "platform/desktop/InputRouter.h"
#include "platform/desktop/Painter.h"
#include "platform/desktop/views/Views.h"

#include <algorithm>
#include <cmath>

namespace platform::desktop {
namespace {

// At 96 dpi.
constexpr int BaseThumbLength = 11;
// Base sizes in pixels, put through ScaledInt before use. Length runs along the trackbar's axis
// and breadth across it, so one pair serves both orientations.
constexpr int BaseThumbBreadth = 20;
constexpr int BaseChannelBreadth = 4;

// A control whose state is not a TrackbarState is laid out with a default-constructed one, so a
// layout comes back either way. The shared static is only read.
TrackbarLayout LayOut(const LayoutInput& input) {
    const detail::Window& w = *input.Control;
    static const detail::TrackbarState none;
    const auto* state = dynamic_cast<const detail::TrackbarState*>(w.Control.get());
    return LayOutTrackbar(input.Bounds, (w.Style & TBS_VERT) != 0, state ? *state : none);
}

void PaintTrackbar(const Painter& p, const LayoutInput& input, const TrackbarLayout& layout) {
    const detail::Window& w = *input.Control;
    const auto* state = dynamic_cast<const detail::TrackbarState*>(w.Control.get());
    // Nothing is drawn without a state, although LayOut still gives a layout then.
    if (!state)
        return;
    p.Fill(layout.Channel, WindowColour);
    p.Sunken(layout.Channel);
    Rect t = layout.Thumb;
    // The thumb turns light while it is held and also while the trackbar is disabled.
    p.Fill(t, (state->Tracking || !w.Enabled()) ? Light : Face);
    p.Raised(t);
    if (!(w.Style & TBS_NOTICKS) && !(w.Style & TBS_BOTH)) {
        // Ticks at both ends, on the far side from the channel.
        int tick = ScaledInt(3);
        // The travel ends are where the thumb's centre stands at the minimum and the maximum, so
        // each tick lines up with the middle of the thumb there, not with its edge.
        int travel0 = static_cast<int>(layout.TravelStart);
        int travel1 = static_cast<int>(layout.TravelEnd);
        if (layout.Vertical) {
            int x = t.Right + ScaledInt(2);
            p.HLine(x, x + tick, travel0, TextColour);
            p.HLine(x, x + tick, travel1, TextColour);
        } else {
            int y = t.Bottom + ScaledInt(1);
            p.VLine(travel0, y, y + tick, TextColour);
            p.VLine(travel1, y, y + tick, TextColour);
        }
    }
    if (input.Focused)
        p.Dotted(input.Bounds);
}

void PressTrackbar(const PressInput& press, TrackbarLayout (*layOut)(const LayoutInput&)) {
    // The handle is copied and the window looked up only after MouseDown, since handling the
    // message may destroy the trackbar. A pointer fetched before the call could dangle.
    WindowHandle trackbar = press.Control;
    MouseDown(press.Screen, MouseButton::Left, KeysHeld());
    detail::Window* w = detail::FindWindow(trackbar);
    if (!w || !detail::ControlStateOf<detail::TrackbarState>(trackbar))
        return;
    // Laid out after MouseDown, so the hit test sees the position as it is now. No font is needed:
    // the layout reads just the bounds, the style and the state.
    TrackbarLayout layout = layOut(LayoutInputOf(*w, nullptr));
    const Point& client = press.Client;
    float along = static_cast<float>(layout.Vertical ? client.Y : client.X);
    if (layout.Thumb.Contains(client)) {
        float centre = layout.Vertical ? (layout.Thumb.Top + layout.Thumb.Bottom) * 0.5f
                                       : (layout.Thumb.Left + layout.Thumb.Right) * 0.5f;
        // The grab is the pointer's distance from the thumb's centre, which HoldTrackbar takes off
        // again. With a thumb from 50 to 61 the centre is 55.5, so a press at 57 grabs at 1.5 and
        // a move to 67 puts the centre at 65.5. Without it the thumb would jump to centre itself
        // under the pointer.
        HoldControl(trackbar, along - centre);
        return;
    }
    float thumbStart = static_cast<float>(layout.Vertical ? layout.Thumb.Top : layout.Thumb.Left);
    StepTrackbar(trackbar, along < thumbStart ? TB_PAGEUP : TB_PAGEDOWN);
}

// One drag step for every move that changes the position.
void HoldTrackbar(const HoldInput& hold, const TrackbarLayout& layout) {
    auto* state = detail::ControlStateOf<detail::TrackbarState>(hold.Control);
    if (!state)
        return;
    float along = static_cast<float>(layout.Vertical ? hold.Client.Y : hold.Client.X) - hold.Grab;
    int position = TrackbarPositionAt(layout, *state, along);
    // Moves that round to the position already held send nothing, so the program hears of a drag
    // once per change.
    if (position != state->Position)
        DragTrackbar(hold.Control, position, 1);
}

} // namespace

// Worked at scale 1 for a horizontal trackbar of 200 by 30, range 0 to 100, position 50: the
// margin is 9, so the centre travels from 9 to 191 and stands at 100. The thumb spans 95 to 106
// across and 5 to 25 down, the channel 4 to 196 and 13 to 17.
TrackbarLayout LayOutTrackbar(const Rect& bounds, bool vertical,
                              const detail::TrackbarState& state) {
    TrackbarLayout layout;
    layout.Vertical = vertical;
    int length = ScaledInt(BaseThumbLength);
    int across = vertical ? bounds.Width() : bounds.Height();
    // A pixel is left free on either side in a narrow control, but the thumb keeps at least 4: 12
    // across gives 10, and 3 across still gives 4.
    int breadth = std::max(4, std::min(ScaledInt(BaseThumbBreadth), across - 2));
    int channel = ScaledInt(BaseChannelBreadth);
    int margin = length / 2 + ScaledInt(4);
    float start = static_cast<float>((vertical ? bounds.Top : bounds.Left) + margin);
    float end = static_cast<float>((vertical ? bounds.Bottom : bounds.Right) - margin);
    // A control too short for its margins gets a travel of one point instead of a reversed one.
    // TrackbarPositionAt answers the minimum for such a span.
    if (end < start)
        end = start;
    layout.TravelStart = start;
    layout.TravelEnd = end;
    int range = state.Maximum - state.Minimum;
    // An empty range puts the thumb at the start and avoids a division by zero. The clamp below
    // pins a position outside the range to the nearer end.
    float fraction =
        range > 0 ? static_cast<float>(state.Position - state.Minimum) / static_cast<float>(range)
                  : 0.0f;
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    int centre = static_cast<int>(std::lround(start + fraction * (end - start)));
    int middle = vertical ? (bounds.Left + bounds.Right) / 2 : (bounds.Top + bounds.Bottom) / 2;
    if (vertical) {
        layout.Channel = Rect{middle - channel / 2, static_cast<int>(start) - length / 2,
                              middle - channel / 2 + channel, static_cast<int>(end) + length / 2};
        // The far edge is the near edge plus the whole length, not the centre plus half, so an odd
        // length loses no pixel to integer division: 11 runs from centre - 5 to centre + 6.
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

// The inverse of the thumb placement in LayOutTrackbar. With travel 9 to 191 and range 0 to 100, a
// point at 102 gives 93 / 182 = 0.511 and so position 51. Points beyond the travel give the end
// positions.
int TrackbarPositionAt(const TrackbarLayout& layout, const detail::TrackbarState& state,
                       float along) {
    float span = layout.TravelEnd - layout.TravelStart;
    if (span <= 0.0f || state.Maximum <= state.Minimum)
        return state.Minimum;
    float fraction = std::clamp((along - layout.TravelStart) / span, 0.0f, 1.0f);
    int range = state.Maximum - state.Minimum;
    return state.Minimum + static_cast<int>(std::lround(fraction * static_cast<float>(range)));
}

// The extern declaration in Views.h gives this constant external linkage; constexpr alone would
// keep it local to this file and the table of views could not refer to it.
constexpr ControlView TrackbarView =
    MakeView<LayOut, PaintTrackbar, PressTrackbar, HoldTrackbar>(detail::TrackbarProc);

} // namespace platform::desktop
