// The UI scale of the desktop: 1 at 96 dpi, larger on a high-density display,
// or what VONDREL_UI_SCALE says.
#pragma once

#include <optional>
#include <string_view>

namespace platform::desktop {

inline constexpr double MinUiScale = 1.0;
inline constexpr double MaxUiScale = 4.0;

// The scale for a display density: steps of a quarter, rounded down, never
// below 1, so an ordinary screen that reports a little over 96 dpi stays at 1.
double UiScaleForDpi(double dpi);
// VONDREL_UI_SCALE's value when it is a number from 1 to 4, else none.
std::optional<double> ParseUiScale(std::string_view text);

} // namespace platform::desktop
