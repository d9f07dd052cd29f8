// The frame loop the main window relies on: a window that invalidates itself in
// every paint is painted again and again, yet whatever else arrives is handled
// before the next paint.
#include "platform/Messages.h"
#include "platform/UserInput.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace platform;

namespace {

// What the window saw, one letter an event: P paint, U posted message, D click.
std::string Events;
constexpr Message PostedByPaint = WM_USER + 1;

LResult SelfPaintingProc(WindowHandle window, Message message, WParam wParam, LParam lParam) {
    switch (message) {
    case WM_PAINT: {
        const PaintInfo paint = BeginPaint(window);
        Events += 'P';
        // Every third frame something else arrives while the frame runs.
        if (Events.size() % 3 == 0)
            PostMessage(window, PostedByPaint, 0, 0);
        EndPaint(window, paint);
        InvalidateWindow(window, false);
        return 0;
    }
    case PostedByPaint:
        Events += 'U';
        return 0;
    case WM_LBUTTONDOWN:
        Events += 'D';
        return 0;
    default:
        return DefaultWindowProc(window, message, wParam, lParam);
    }
}

class FrameLoop : public testing::Test {
  protected:
    void SetUp() override {
        Events.clear();
        ASSERT_TRUE(InitializePlatform());
        RegisterWindowClass(WindowClass{.Name = "SelfPainting", .Proc = SelfPaintingProc});
        WindowCreateInfo info;
        info.ClassName = "SelfPainting";
        info.Style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
        info.X = 100;
        info.Y = 100;
        info.Width = 200;
        info.Height = 200;
        Window = CreateWindowObject(info);
        ASSERT_TRUE(Window);
        InvalidateWindow(Window, false);
    }
    void TearDown() override { ShutdownPlatform(); }

    std::size_t Paints() const { return std::count(Events.begin(), Events.end(), 'P'); }

    WindowHandle Window;
};

TEST_F(FrameLoop, SelfInvalidatingWindowIsPaintedAgainAndAgain) {
    EXPECT_TRUE(PumpUntil([&] { return Paints() >= 30; }, 1000));
    EXPECT_TRUE(IsWindowInvalid(Window)) << "the last paint asked for the next";
}

TEST_F(FrameLoop, PostedMessageIsHandledBeforeTheNextPaint) {
    ASSERT_TRUE(PumpUntil([&] { return Paints() >= 30; }, 1000));
    // Each message posted during a paint comes right after that paint.
    for (std::size_t i = 0; i + 1 < Events.size(); ++i)
        if (Events[i] == 'P' && (i + 1) % 3 == 0) {
            EXPECT_EQ(Events[i + 1], 'U') << "at event " << i << " of " << Events;
        }
}

TEST_F(FrameLoop, ClickIsHandledBetweenTwoPaints) {
    ASSERT_TRUE(PumpUntil([&] { return Paints() >= 5; }, 1000));
    const std::size_t paintsBefore = Paints();
    ClickAt(ClientToScreen(Window, Point{10, 10}));
    EXPECT_EQ(Events.back(), 'D');
    EXPECT_EQ(Paints(), paintsBefore);
    ASSERT_TRUE(PumpUntil([&] { return Paints() > paintsBefore; }, 1000));
}

} // namespace
