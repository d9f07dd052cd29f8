// What every effect and modifier page shares: a table of numeric fields with
// their trackbars, the vertical Y trackbar, the position pad, the Method and
// Parameter lists and check boxes. A kind's page is its layout plus the few
// handlers of its own that it runs before handing the message on.
#pragma once

#include "pagekit/PageFields.h"
#include "platform/Types.h"
#include "resources/PageControlIds.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class SceneObject;

// The Y trackbar of every effect page: top +2, bottom -2, the value being
// (2000 - position) * 0.001.
inline constexpr TrackbarMapping YTrackbarMapping{.Maximum = 4000,
                                                  .Origin = 2000,
                                                  .Scale = -0.001,
                                                  .PositionScale = -1000,
                                                  .PositionOffset = 2000};
// Angles from 0 to 360 degrees in tenths.
inline constexpr TrackbarMapping AngleTrackbarMapping = ScaledMapping(3600, 0.1);
// Rates from -1 to +1 (cycles a second) in thousandths.
inline constexpr TrackbarMapping RateTrackbarMapping = ScaledMapping(2000, 0.001, -1);

// One axis of the pad: the parameter it sets and the field showing it.
struct PadAxis {
    int Parameter = 0;
    int Field = 0;
};
// The pad (PadId 0 for none). Its left and right edges are -1 and +1 of the
// horizontal axis, its top and bottom edges -1 and +1 of the vertical one.
struct PadLayout {
    int PadId = 0;
    PadAxis Horizontal;
    PadAxis Vertical;
};
// The pad of an effect page: X across, Z down.
constexpr PadLayout EffectPad(int xParameter, int zParameter) {
    return PadLayout{.PadId = pagecontrols::PositionPad,
                     .Horizontal = {xParameter, pagecontrols::XField},
                     .Vertical = {zParameter, pagecontrols::ZField}};
}

struct ObjectPageLayout {
    // Every numeric field with its trackbar, the vertical one included.
    std::span<const PageField> Fields{};
    // The page's only vertical trackbar (0 for none): its scroll messages need
    // no id check. Its field is the one of Fields paired with it.
    int VerticalTrackbar = 0;
    PadLayout Pad{};
    std::span<const PageCheckBox> CheckBoxes{};
    // The Method list of an effect and the Parameter list of a modifier (0
    // for none); filled only at the first initialisation.
    int MethodList = 0;
    int ParameterList = 0;
    // A field acts on its changes only while it has the keyboard focus, so
    // what the page itself shows (trackbars, the pad, refreshes) keeps its
    // full resolution instead of being stored as its 3-digit text.
    bool FieldsActOnlyWithFocus = false;
    // Longest text read from a field.
    std::size_t FieldLength = NumberFieldLength;
};

// The object a page edits.
struct ObjectPageTarget {
    SceneObject& Object;
    std::vector<double>& Values;
    // An effect's Method, for the Method list.
    std::uint8_t* Method = nullptr;
    // A modifier's TargetParameter, for the Parameter list; its parameters are
    // those of the effect holding the modifier.
    std::uint8_t* TargetParameter = nullptr;
};

// The page messages every layout answers: initialisation and refresh
// (WM_INITDIALOG; lists only when lParam is not 0), field changes, list
// choices and check boxes (WM_COMMAND), trackbars (WM_HSCROLL, WM_VSCROLL),
// the pad (left button and mouse moves) and WM_DESTROY, which clears the
// object's PageWindow. Everything else is answered 0.
platform::LResult HandleObjectPage(const ObjectPageLayout& layout, const ObjectPageTarget& target,
                                   platform::WindowHandle page, platform::Message message,
                                   platform::WParam wParam, platform::LParam lParam);
