// Frame pacing: the pacer's rules on explicit times, the setting, and the
// loop holding a window that swaps buffers to the display's refresh while it
// still handles messages.
#include "platform/FramePacing.h"
#include "platform/FramePacer.h"
#include "platform/Gl.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "platform/headless/Headless.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

using namespace platform;

namespace {

constexpr double Frame = 1.0 / 60;

TEST(FramePacer, HoldsPaintsToTheIntervalFromWhenTheyWereDue) {
    detail::FramePacer pacer;
    EXPECT_EQ(pacer.WaitBeforePaint(10.0, Frame), 0) << "the first paint is never held";
    pacer.PaintStarted(10.0, Frame, Frame);
    EXPECT_NEAR(pacer.WaitBeforePaint(10.004, Frame), Frame - 0.004, 1e-12);
    // A paint that starts 3 ms late: the next is still due on the grid.
    pacer.PaintStarted(10.0 + Frame + 0.003, Frame, Frame);
    EXPECT_NEAR(pacer.WaitBeforePaint(10.0 + Frame + 0.005, Frame), Frame - 0.005, 1e-12);
    // More than a frame late: the count starts again from the late paint.
    pacer.PaintStarted(10.5, Frame, Frame);
    EXPECT_NEAR(pacer.WaitBeforePaint(10.5, Frame), Frame, 1e-12);
    // No interval holds nothing.
    EXPECT_EQ(pacer.WaitBeforePaint(10.5, 0), 0);
}

// A swap said to wait is trusted while unheld paints come at the display's
// pace, and again once a swap is seen waiting.
TEST(FramePacer, ADisplayIsTrustedWhileItsPaintsComeAtItsPace) {
    detail::FramePacer pacer;
    EXPECT_TRUE(pacer.DisplayPaces());
    double now = 0;
    auto unheld = [&](double spacing, int paints) {
        for (int i = 0; i < paints; ++i)
            pacer.PaintStarted(now += spacing, 0, Frame);
    };
    unheld(Frame, 2 * detail::FramePacer::PaintsJudged);
    EXPECT_TRUE(pacer.DisplayPaces()) << "paints a refresh apart";
    // A stretch where the window was hidden does not hide fast paints.
    unheld(5.0, 3);
    unheld(Frame / 10, detail::FramePacer::PaintsJudged);
    EXPECT_FALSE(pacer.DisplayPaces()) << "paints ten times a refresh";
    pacer.Swapped(0.002, Frame);
    EXPECT_FALSE(pacer.DisplayPaces()) << "a quick swap does not wait";
    pacer.PaintStarted(now += Frame, Frame, Frame);
    pacer.Swapped(0.012, Frame);
    EXPECT_TRUE(pacer.DisplayPaces()) << "a swap waited most of a refresh";
}

TEST(FrameRateSetting, UnlimitedOrANumberOfFramesASecond) {
    using Kind = FrameRateSetting::Kind;
    EXPECT_EQ(ParseFrameRate("unlimited")->Mode, Kind::Unlimited);
    EXPECT_EQ(ParseFrameRate("Unlimited")->Mode, Kind::Unlimited);
    EXPECT_EQ(ParseFrameRate("30")->Mode, Kind::Fixed);
    EXPECT_EQ(ParseFrameRate("59.94")->FramesPerSecond, 59.94);
    EXPECT_EQ(ParseFrameRate("1")->FramesPerSecond, 1);
    EXPECT_EQ(ParseFrameRate("1000")->FramesPerSecond, 1000);
    for (const char* wrong : {"", "0", "0.5", "1001", "-60", "60fps", "fast", "nan", "inf"})
        EXPECT_FALSE(ParseFrameRate(wrong)) << wrong;
}

// A window that draws a frame with every paint and invalidates itself, as
// the main view does; its procedure counts paints and posted messages.
std::atomic<int> Paints{0};
std::vector<double> Latencies;
std::chrono::steady_clock::time_point Posted[64];

LResult ViewProc(WindowHandle window, Message message, WParam wParam, LParam lParam) {
    switch (message) {
    case WM_PAINT: {
        ++Paints;
        PaintInfo paint = BeginPaint(window);
        SwapWindowBuffers(window);
        EndPaint(window, paint);
        InvalidateWindow(window, false);
        return 0;
    }
    case WM_USER + 7:
        Latencies.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - Posted[wParam])
                .count());
        return 0;
    default:
        return DefaultWindowProc(window, message, wParam, lParam);
    }
}

class PacedLoopTest : public ::testing::Test {
  protected:
    void TearDown() override {
        ShutdownPlatform();
        unsetenv("VONDREL_FRAME_RATE");
    }
    // Starts the window system on a display of that refresh with the
    // setting, and shows the view.
    WindowHandle StartView(double refreshHz, const char* frameRate = nullptr,
                           bool swapSaidToWait = false) {
        if (frameRate)
            setenv("VONDREL_FRAME_RATE", frameRate, 1);
        headless::SetDisplayRefresh(refreshHz, swapSaidToWait);
        EXPECT_TRUE(InitializePlatform());
        RegisterWindowClass({.Name = "PacedView", .Proc = ViewProc});
        WindowCreateInfo info;
        info.ClassName = "PacedView";
        info.Style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
        info.Width = 100;
        info.Height = 100;
        const WindowHandle view = CreateWindowObject(info);
        InvalidateWindow(view, false);
        Paints = 0;
        Latencies.clear();
        return view;
    }
    // Paints over the loop's run of that many seconds.
    static int PaintsOver(double seconds) {
        const int before = Paints;
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end)
            PumpMessage(true);
        return Paints - before;
    }
};

// The counts only bound from above, where a loaded machine cannot break them;
// unpaced, the loop paints hundreds of frames in the same time.
TEST_F(PacedLoopTest, FramesFollowTheDisplaysRefresh) {
    StartView(20);
    const int paints = PaintsOver(0.5);
    EXPECT_LE(paints, 12);
    EXPECT_GE(paints, 2);
}

// The driver says the swap waits, and it does not: after the paints judged,
// the loop holds them itself.
TEST_F(PacedLoopTest, ASwapThatDoesNotWaitAsSaidIsPacedAllTheSame) {
    StartView(20, nullptr, true);
    EXPECT_LE(PaintsOver(0.5), detail::FramePacer::PaintsJudged + 12);
}

TEST_F(PacedLoopTest, ANumberSetsTheRateAndUnlimitedHoldsNothing) {
    StartView(200, "10");
    EXPECT_LE(PaintsOver(0.5), 7);
    ShutdownPlatform();
    StartView(5, "unlimited");
    EXPECT_GT(PaintsOver(0.3), 20);
}

TEST_F(PacedLoopTest, NothingShownHoldsNothing) {
    StartView(0);
    EXPECT_GT(PaintsOver(0.3), 20);
}

// While a frame is held, a message from another thread is handled at once,
// not when the wait would have ended: at 5 Hz a frame is held up to 200 ms,
// in waits of up to 100 ms.
TEST_F(PacedLoopTest, MessagesAreHandledWhileAFrameIsHeld) {
    const WindowHandle view = StartView(5);
    constexpr int count = 10;
    std::thread sender([view] {
        for (int i = 0; i < count; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(37));
            Posted[i] = std::chrono::steady_clock::now();
            PostMessage(view, WM_USER + 7, static_cast<WParam>(i), 0);
        }
    });
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (Latencies.size() < count && std::chrono::steady_clock::now() < end)
        PumpMessage(true);
    sender.join();
    ASSERT_EQ(Latencies.size(), static_cast<std::size_t>(count));
    EXPECT_LE(Paints, 5) << "the frames were held";
    EXPECT_LT(*std::max_element(Latencies.begin(), Latencies.end()), 0.05);
}

} // namespace
