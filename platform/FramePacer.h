// Internal to platform/: the pacing of one window's paints, on explicit times
// (seconds on the steady clock), so that its rules can be tested without
// waiting.
#pragma once

namespace platform::detail {

class FramePacer {
  public:
    // Seconds to wait before the next paint may start at now, holding paints
    // interval seconds apart; 0 for no holding.
    double WaitBeforePaint(double now, double interval) const;
    // A paint starts at now. The next one is due an interval after the one
    // before it was due, so waits that end late do not slow the rate; a
    // paint more than an interval late starts the count again.
    void PaintStarted(double now, double interval);
    // The paint's buffer swap took seconds, at a display refresh of interval.
    void Swapped(double seconds, double interval);
    // A recent swap waited long enough to be waiting for the display's
    // refresh: the display paces the window itself.
    bool SwapSeenWaiting() const;

    // A swap this share of a refresh long or more is taken as waiting for
    // the refresh; the finding lasts this many swaps.
    static constexpr double WaitingShare = 0.25;
    static constexpr int SwapsRemembered = 30;

  private:
    bool Started = false;
    double NextPaint = 0;
    int SwapsSinceWaiting = SwapsRemembered;
};

} // namespace platform::detail
