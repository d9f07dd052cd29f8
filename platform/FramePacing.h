// How often a window that draws with OpenGL is painted. By default the buffer
// swap waits for the display's refresh, as a desktop driver does for a program
// that asks nothing; where the display does not honour that (Xvfb, some
// drivers), the message loop holds the window's next paint until the
// refresh's time has come, handling input meanwhile. VONDREL_FRAME_RATE
// overrides it: "unlimited", or a number of frames a second.
#pragma once

#include <optional>
#include <string_view>

namespace platform {

struct FrameRateSetting {
    enum class Kind {
        // Follow the display: vsync, else its refresh rate (60 Hz if unknown).
        Display,
        // No pacing at all; for benchmarks.
        Unlimited,
        // This many frames a second, with the swap not waiting.
        Fixed,
    };
    Kind Mode = Kind::Display;
    double FramesPerSecond = 0;
};

// A value of VONDREL_FRAME_RATE: "unlimited", or a number from 1 to 1000;
// none for anything else.
std::optional<FrameRateSetting> ParseFrameRate(std::string_view text);
// What VONDREL_FRAME_RATE says, read when the window system starts (a wrong
// value is reported on stderr and the display's pace kept).
FrameRateSetting CurrentFrameRateSetting();

// What the backend knows of the display a window is on.
struct DisplayPacing {
    // False where nothing is shown (the headless backend): paints are never
    // held there.
    bool Shown = false;
    // The display's refresh rate; 0 when it does not say.
    double RefreshHz = 0;
    // The driver took the request that the window's swap wait for the
    // refresh. Whether it honours it the loop sees from how long swaps take.
    bool SwapWaits = false;
};

// The refresh rate assumed where the display does not say.
inline constexpr double DefaultRefreshHz = 60.0;

} // namespace platform
