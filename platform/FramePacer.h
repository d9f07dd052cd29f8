// Internal to platform/: the pacing of one window's paints, on explicit times
// (seconds on the steady clock), so that its rules can be tested without
// waiting.
#pragma once

#include <array>

namespace platform::detail {

class FramePacer {
  public:
    // Seconds to wait before the next paint may start at now, holding paints
    // interval seconds apart; 0 for no holding.
    double WaitBeforePaint(double now, double interval) const;
    // A paint starts at now, held to interval (0: not held) on a display that
    // refreshes every refresh seconds. The next one is due an interval after
    // the one before it was due, so waits that end late do not slow the rate;
    // a paint more than an interval late starts the count again.
    void PaintStarted(double now, double interval, double refresh);
    // The paint's buffer swap took seconds.
    void Swapped(double seconds, double refresh);

    // For a window whose swap was asked to wait for the display's refresh:
    // whether the display is seen to pace it. It is trusted at first; paints
    // that follow one another faster than the refresh, unheld, show that it
    // does not, and a swap that waits a good part of a refresh shows that it
    // does again.
    bool DisplayPaces() const { return Trusted; }

    // Unheld paints looked at together, and the share of a refresh their
    // median spacing must reach for the display to go on being trusted.
    static constexpr int PaintsJudged = 30;
    static constexpr double TrustedShare = 0.75;
    // A swap this share of a refresh long or more is waiting for the refresh.
    static constexpr double WaitingShare = 0.25;

  private:
    bool Started = false;
    double NextPaint = 0;
    bool Trusted = true;
    double LastStart = -1;
    std::array<double, PaintsJudged> Spacings{};
    int SpacingCount = 0;
};

} // namespace platform::detail
