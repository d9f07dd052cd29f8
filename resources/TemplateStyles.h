// Styles shared by the property page templates.
#pragma once

#include "platform/Messages.h"

#include <cstdint>

namespace templatestyles {

using namespace platform;

// A property page: a pop-up with a caption and a modal frame, no system menu,
// hidden until the hierarchy window places it.
inline constexpr std::uint32_t Page = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT;
inline constexpr std::uint32_t PageEx = WS_EX_CONTROLPARENT;

inline constexpr std::uint32_t NumberField = WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
inline constexpr std::uint32_t WholeNumberField = NumberField | ES_NUMBER;
inline constexpr std::uint32_t VerticalTrackbar = WS_TABSTOP | TBS_VERT | TBS_BOTH | TBS_NOTICKS;
inline constexpr std::uint32_t HorizontalTrackbar = WS_TABSTOP | TBS_HORZ | TBS_BOTH | TBS_NOTICKS;
// Clicks on the pad reach the page: it has no notify style.
inline constexpr std::uint32_t Pad = SS_BLACKFRAME | SS_SUNKEN;
inline constexpr std::uint32_t Divider = SS_BLACKFRAME | SS_SUNKEN;
inline constexpr std::uint32_t Label = SS_CENTER;
inline constexpr std::uint32_t DropDownList = WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
inline constexpr std::uint32_t SortedDropDownList = DropDownList | CBS_SORT;
// A modifier's Parameter list.
inline constexpr std::uint32_t ParameterDropDownList =
    WS_TABSTOP | CBS_DROPDOWNLIST | CBS_AUTOHSCROLL;
inline constexpr std::uint32_t PushButton = WS_TABSTOP | BS_PUSHBUTTON;
inline constexpr std::uint32_t CheckBox = WS_TABSTOP | BS_AUTOCHECKBOX;
// The text on the left of the box.
inline constexpr std::uint32_t LeftTextCheckBox = CheckBox | BS_LEFTTEXT;

} // namespace templatestyles
