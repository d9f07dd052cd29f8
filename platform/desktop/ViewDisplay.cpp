/*
 * Opens the view on the monitor named by VONDREL_DISPLAY. ChooseViewDisplay validates the number
 * against SDL's monitors, so it needs SDL video running, and stores it for PlaceOnViewDisplay,
 * which moves the window at most once per choice.
 */
#include "platform/desktop/ViewDisplay.h"

#include "platform/UserInput.h"
#include "platform/Window.h"
#include "platform/desktop/DesktopState.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace platform::desktop {
namespace {

// UI thread only.
ViewDisplayState& Choice() {
    return Desktop().ViewDisplay;
}

} // namespace

std::optional<int> ParseDisplayNumber(std::string_view text) {
    if (text.empty() || text.size() > 4)
        return std::nullopt;
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be digits: "1x" stops short of the end and "-1" is negative, so both
    // give none.
    if (error != std::errc() || end != text.data() + text.size() || value < 0)
        return std::nullopt;
    return value;
}

void ChooseViewDisplay() {
    Choice() = ViewDisplayState{};
    const char* setting = std::getenv("VONDREL_DISPLAY");
    if (!setting)
        return;
    const int monitors = SDL_GetNumVideoDisplays();
    std::optional<int> number = ParseDisplayNumber(setting);
    // A failed monitor count is negative, so every number is refused then too.
    if (!number || *number >= monitors) {
        std::fprintf(stderr,
                     "vondrel: VONDREL_DISPLAY=%s names no monitor (there %s %d, numbered from "
                     "0); ignored\n",
                     setting, monitors == 1 ? "is" : "are", std::max(monitors, 0));
        return;
    }
    Choice().Chosen = *number;
}

void PlaceOnViewDisplay(WindowHandle view) {
    ViewDisplayState& choice = Choice();
    if (choice.Chosen < 0 || choice.Placed)
        return;
    // Marked before the steps that can fail, so the view is never moved by a later call.
    choice.Placed = true;
    const Rect client = GetClientRect(view);
    const Point origin = ClientToScreen(view, Point{0, 0});
    const SDL_Point centre{origin.X + client.Width() / 2, origin.Y + client.Height() / 2};
    SDL_Rect from{}, to{};
    if (SDL_GetDisplayBounds(choice.Chosen, &to) != 0)
        return;
    // The monitor the view would open on: the one under its centre.
    bool found = false;
    for (int i = 0; i < SDL_GetNumVideoDisplays() && !found; ++i)
        found = SDL_GetDisplayBounds(i, &from) == 0 && SDL_PointInRect(&centre, &from);
    if (!found && SDL_GetDisplayBounds(0, &from) != 0)
        return;
    if (from.x == to.x && from.y == to.y)
        return;
    // The same offset on the chosen monitor, kept inside it where it fits.
    int x = to.x + (origin.X - from.x);
    int y = to.y + (origin.Y - from.y);
    // The outer max wins when the client area is larger than the monitor, keeping its left and top
    // edges visible. On a monitor at 1920 and 1280 wide, a client 800 wide wanted at 2620 lands at
    // 2400.
    x = std::max(to.x, std::min(x, to.x + to.w - client.Width()));
    y = std::max(to.y, std::min(y, to.y + to.h - client.Height()));
    const Rect frame = GetWindowRect(view);
    // x and y are for the client area, so the frame is shifted by the same distance rather than
    // set to them.
    MoveWindowByUser(view, frame.Left + (x - origin.X), frame.Top + (y - origin.Y));
}

} // namespace platform::desktop
