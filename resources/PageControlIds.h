// Control ids that recur from page to page. A page's own header names the
// rest of its controls.
#pragma once

namespace pagecontrols {

// The vertical trackbar of every effect page: Y Position.
inline constexpr int YTrackbar = 1000;
// The X, Y and Z fields of an object's position.
inline constexpr int XField = 1001;
inline constexpr int YField = 1002;
inline constexpr int ZField = 1003;
// The sunken black pad whose drag sets X and Z.
inline constexpr int PositionPad = 1026;
// An effect's Method.
inline constexpr int MethodList = 1059;
// A modifier's target parameter.
inline constexpr int ParameterList = 1065;
// The input a MIDI listener or a Frequency modifier takes its input from.
inline constexpr int InputPicker = 1058;

} // namespace pagecontrols
