/*
 * Starts the whole program inside the test process, steps its message loop by hand and reads back
 * windows, pixels and the exit code. StartProgram has to succeed first, since the other helpers
 * look at MainWindow and the open top-level windows. Waits end after a number of steps or seconds,
 * so a condition that never comes true gives false or no value.
 */
#include "support/ProgramFixture.h"

#include "app/Entry.h"
#include "app/MainWindow.h"
#include "app/ProgramState.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "platform/headless/Headless.h"

#include <chrono>

namespace testsupport {

using namespace platform;
using formats::DecodedBitmap;

bool StartProgram(int showCommand) {
    return InitializePlatform() && StartVondrel(showCommand);
}

bool PumpFrames(int frames, int maxSteps) {
    // Counts from the frames already swapped: with 7 behind it, PumpFrames(2) waits for 9.
    const int target = headless::SwapCount(MainWindow) + frames;
    return PumpUntil([&] { return headless::SwapCount(MainWindow) >= target; }, maxSteps);
}

bool PumpUntilFor(const std::function<bool()>& predicate, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!predicate()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        // Quit ends the wait early, so the predicate is asked once more: the last message may have
        // made it true.
        if (PumpMessage(false) == PumpResult::Quit)
            return predicate();
    }
    return true;
}

std::optional<int> RunUntilQuit(int maxSteps) {
    for (int i = 0; i < maxSteps; ++i)
        if (PumpMessage(false) == PumpResult::Quit)
            return QuitCode();
    return std::nullopt;
}

WindowHandle FindTopLevel(std::string_view text) {
    for (WindowHandle window : GetTopLevelWindows())
        if (GetWindowText(window) == text)
            return window;
    return WindowHandle{};
}

WindowHandle FindHierarchyWindow() {
    // Once the scene has a file, its name follows: "Hierachy - show.vondrel".
    for (WindowHandle window : GetTopLevelWindows()) {
        const std::string title = GetWindowText(window);
        if ((title == "Hierachy" || title.rfind("Hierachy - ", 0) == 0) && IsWindowVisible(window))
            return window;
    }
    return WindowHandle{};
}

Point ClientPoint(WindowHandle window, int x, int y) {
    return ClientToScreen(window, Point{x, y});
}

std::array<std::uint8_t, 4> PixelAt(const DecodedBitmap& frame, int x, int y) {
    // Rows lie top to bottom without padding, four bytes a pixel: in a frame 640 wide, (2, 1)
    // starts at byte 2568. The point must lie inside the frame.
    const std::size_t at = (static_cast<std::size_t>(y) * frame.Width + x) * 4;
    return {frame.Rgba[at], frame.Rgba[at + 1], frame.Rgba[at + 2], frame.Rgba[at + 3]};
}

DecodedBitmap MainFrame() {
    return headless::LastSwappedFrame(MainWindow);
}

void ProgramTest::SetUp() {
    ASSERT_TRUE(StartProgram()) << "the program did not start";
}

void ProgramTest::TearDown() {
    // The program's globals outlive the window system inside one process; the
    // next case starts from scratch.
    ResetProgramState();
    ShutdownPlatform();
}

} // namespace testsupport
