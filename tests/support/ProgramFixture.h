// Helpers for tests that run the whole program in-process on the headless
// backend and drive it the way a user does.
//
//   StartProgram()        InitializePlatform + StartVondrel; false when either fails.
//   PumpFrames(n)         runs the loop until the main window has swapped n more
//                         frames; false when that does not happen within the step limit.
//   PumpUntilFor(p, s)    runs the loop until p() holds or s seconds passed.
//   RunUntilQuit()        runs the loop until the quit message; its exit code, or
//                         none when it did not come within the step limit.
//   FindTopLevel(text)    the top-level window with that title, or none.
//   FindHierarchyWindow() the visible window titled "Hierachy" (with " - " and the
//                         scene's file name once it has one), or none.
//   ClientPoint(w, x, y)  the screen point of a client point, for ClickAt and friends.
//   PixelAt(frame, x, y)  one RGBA pixel of a frame read back from the screen.
//   MainFrame()           the main window's last swapped frame.
//
// ProgramTest is a fixture whose SetUp starts the program (failing the test when it
// cannot) and whose TearDown shuts the window system down.
#pragma once

#include "formats/Picture.h"
#include "platform/Messages.h"
#include "platform/Types.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace testsupport {

// Every loop below ends after this many steps at the most.
inline constexpr int DefaultMaxSteps = 200000;

bool StartProgram(int showCommand = platform::SW_SHOWNORMAL);
bool PumpFrames(int frames, int maxSteps = DefaultMaxSteps);
bool PumpUntilFor(const std::function<bool()>& predicate, double seconds);
std::optional<int> RunUntilQuit(int maxSteps = DefaultMaxSteps);

platform::WindowHandle FindTopLevel(std::string_view text);
platform::WindowHandle FindHierarchyWindow();
platform::Point ClientPoint(platform::WindowHandle window, int x, int y);

std::array<std::uint8_t, 4> PixelAt(const formats::DecodedBitmap& frame, int x, int y);
formats::DecodedBitmap MainFrame();

class ProgramTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
};

} // namespace testsupport
