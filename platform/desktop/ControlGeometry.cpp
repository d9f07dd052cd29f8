/*
 * Turns lengths given at 96 dpi into pixels at the current UI scale, places a control within its
 * top-level window and measures text. Scaled values are worked out from UiScale() on each call and
 * never cached.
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
constexpr int BaseListRow = 16;

// Bytes after the first of a UTF-8 character have the form 10xxxxxx: in C3 A9, A9 matches and C3
// does not.
bool IsUtf8Continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

float FontPixels() {
    // Rounded to whole pixels: at scale 1.3, 15.6 becomes 16.
    return std::round(BaseFontPixels * static_cast<float>(UiScale()));
}

float Scaled(float pixels) {
    return pixels * static_cast<float>(UiScale());
}

int ScaledInt(int pixels) {
    return static_cast<int>(std::lround(pixels * UiScale()));
}

Rect RectInTopLevel(WindowHandle control) {
    WindowHandle top = TopLevelOf(control);
    Rect r = GetWindowRect(control);
    Point origin = ClientToScreen(top, Point{0, 0});
    if (top == control)
        return Rect{0, 0, r.Width(), r.Height()};
    return Rect{r.Left - origin.X, r.Top - origin.Y, r.Right - origin.X, r.Bottom - origin.Y};
}

int ListRowHeight() {
    return ScaledInt(BaseListRow);
}

float TextWidth(ImFont* font, std::string_view text) {
    if (!font || text.empty())
        return 0.0f;
    return font->CalcTextSizeA(FontPixels(), 1e9f, 0.0f, text.data(), text.data() + text.size()).x;
}

std::size_t TextOffsetAt(ImFont* font, std::string_view text, float x) {
    std::size_t best = 0;
    float bestDistance = std::fabs(x);
    // Tries each character boundary and the end. With boundaries at 0, 6 and 12, x = 8 picks the
    // one at 6; a tie keeps the earlier offset.
    for (std::size_t i = 1; i <= text.size(); ++i) {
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
