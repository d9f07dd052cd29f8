// The views of the built-in controls, one file each beside this header, and
// the parts of them that the rest of the backend (and its tests) use.
#pragma once

#include "platform/desktop/views/ControlView.h"

namespace platform::detail {
struct TrackbarState;
} // namespace platform::detail

namespace platform::desktop {

extern const ControlView StaticView;
extern const ControlView ButtonView;
extern const ControlView EditView;
extern const ControlView TrackbarView;
extern const ControlView ComboBoxView;
extern const ControlView ListBoxView;
extern const ControlView TreeViewView;

// Controls drawn whole in their rectangle (statics, buttons).
struct PlainLayout {
    Rect Bounds;
};
PlainLayout LayOutPlain(const LayoutInput& input);

// An edit: its sunken frame, the text inside it, scrolled so that the caret
// of a focused edit stays in view.
struct EditLayout {
    Rect Frame;
    // Inside the frame; the text is clipped to it.
    Rect Inner;
    // Where the text's first character starts, the scroll applied, and its top.
    float TextLeft = 0;
    float TextTop = 0;
};
EditLayout LayOutEdit(const LayoutInput& input);

// A trackbar: its channel, and its thumb where the position puts it.
struct TrackbarLayout {
    bool Vertical = false;
    // The thumb centre's travel, along the trackbar's axis.
    float TravelStart = 0;
    float TravelEnd = 0;
    Rect Channel;
    Rect Thumb;
};
TrackbarLayout LayOutTrackbar(const Rect& bounds, bool vertical,
                              const detail::TrackbarState& state);
// The position whose thumb centre lies nearest to a point on the axis.
int TrackbarPositionAt(const TrackbarLayout& layout, const detail::TrackbarState& state,
                       float along);

// The height of a row of a drop-down list.
int ComboRowHeight();

} // namespace platform::desktop
