/*
 * Turns a display density or the text of a setting into a scale from MinUiScale to MaxUiScale. The
 * density path clamps what falls outside; the text path refuses it.
 */
#include "platform/desktop/UiScaleSetting.h"

#include <charconv>
#include <cmath>

namespace platform::desktop {

double UiScaleForDpi(double dpi) {
    // The negated test also sends NaN to the minimum.
    if (!(dpi > 0.0))
        return MinUiScale;
    // A small allowance keeps 144 dpi reported as 143.9 at 1.5.
    double quarters = std::floor(dpi / 96.0 * 4.0 + 0.01);
    // 144 dpi gives floor(6.01) = 6 quarters, so 1.5; 110 dpi gives floor(4.59) = 4, so 1.
    double scale = quarters / 4.0;
    if (scale < MinUiScale)
        return MinUiScale;
    return scale > MaxUiScale ? MaxUiScale : scale;
}

std::optional<double> ParseUiScale(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    if (text.empty())
        return std::nullopt;
    double value = 0.0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    // from_chars also reads "nan", which fails both comparisons and is refused here.
    if (!(value >= MinUiScale && value <= MaxUiScale))
        return std::nullopt;
    return value;
}

} // namespace platform::desktop
