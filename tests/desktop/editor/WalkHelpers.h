// What the editor walks share: dialog units at UI scale 1, pixels of a
// screenshot and how much two screenshots differ.
#pragma once

#include "tests/desktop/DesktopHarness.h"

#include <cstddef>
#include <cstdlib>

namespace desktop_tests {

// Dialog units to pixels at UI scale 1 (base units 6 x 13 pixels).
inline int DuX(int units) {
    return units * 6 / 4;
}
inline int DuY(int units) {
    return units * 13 / 8;
}

struct Rgb {
    int R = 0, G = 0, B = 0;
};
inline Rgb PixelOf(const Picture& picture, int x, int y) {
    const std::size_t at = (static_cast<std::size_t>(y) * picture.Width + x) * 3;
    return {picture.Rgb[at], picture.Rgb[at + 1], picture.Rgb[at + 2]};
}
inline Rgb Centre(const Picture& picture) {
    return PixelOf(picture, picture.Width / 2, picture.Height / 2);
}
// The share of pixels that differ by more than the channel tolerance.
inline double DifferentFraction(const Picture& a, const Picture& b) {
    if (a.Width != b.Width || a.Height != b.Height)
        return 1.0;
    std::size_t different = 0;
    for (std::size_t i = 0; i + 2 < a.Rgb.size(); i += 3) {
        for (int c = 0; c < 3; ++c) {
            if (std::abs(a.Rgb[i + c] - b.Rgb[i + c]) > ChannelTolerance) {
                ++different;
                break;
            }
        }
    }
    return static_cast<double>(different) / (a.Rgb.size() / 3);
}

} // namespace desktop_tests
