// Where the parts of a control lie on screen, shared by the painter and the
// input router so that what is drawn is what a click hits. Rectangles are in
// the client coordinates of the control's top-level window.
#pragma once

#include "platform/Types.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Trackbar.h"

#include <string_view>

struct ImFont;

namespace platform::desktop {

// The text font's pixel size at the current UI scale.
float FontPixels();
// Pixels for a length given at 96 dpi.
float Scaled(float pixels);
int ScaledInt(int pixels);

// The control's rectangle in its top-level window's client coordinates.
Rect RectInTopLevel(WindowHandle control);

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

// A drop-down list's rows.
int ComboRowHeight();
// The open list below the box, or above it where the window (clientHeight
// high) has no room below; empty when the list is closed.
Rect ComboListRect(const Rect& bounds, const detail::ComboBoxState& state, int clientHeight);

// Rows of list boxes and tree views.
int ListRowHeight();

// Text measuring with a font of the window being handled.
float TextWidth(ImFont* font, std::string_view text);
// The byte offset in text nearest to x (in the text's own coordinates).
std::size_t TextOffsetAt(ImFont* font, std::string_view text, float x);

// Inner padding of the text in combo boxes and their lists.
inline constexpr int EditPadding = 3;

} // namespace platform::desktop

namespace platform::desktop {
// Popup menu rows at 96 dpi, as the window system sizes the menu.
inline constexpr int MenuItemHeight = 20;
inline constexpr int MenuSeparatorHeight = 8;
} // namespace platform::desktop
