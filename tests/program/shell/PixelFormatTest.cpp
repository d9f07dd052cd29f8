// A machine whose display cannot give the main window its pixel format: the
// program says so once and stops with exit code 1 before its window shows.
#include "app/Entry.h"
#include "app/MainWindow.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "platform/headless/Headless.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace platform;

namespace {

// Written at exit, so the parent can see what the child showed on its way out.
void ReportAtExit() {
    const auto boxes = headless::ShownMessageBoxes();
    bool ownedErrorBoxes = !boxes.empty();
    for (const auto& box : boxes)
        ownedErrorBoxes = ownedErrorBoxes && box.HadOwner && box.Caption == "Error" &&
                          (box.Flags & MB_ICONMASK) == MB_ICONERROR;
    bool mainShown = false;
    for (WindowHandle window : GetTopLevelWindows())
        if (GetWindowClassName(window) == MainWindowClassName && IsWindowVisible(window))
            mainShown = true;
    std::fprintf(stderr, "boxes=%zu owned-error-boxes=%d main-shown=%d\n", boxes.size(),
                 ownedErrorBoxes, mainShown);
}

void StartOnMachine(void (*setUpMachine)()) {
    setUpMachine();
    if (!InitializePlatform())
        std::exit(2);
    // Made before the handler is registered, so it outlives the handler.
    headless::ShownMessageBoxes();
    std::atexit(ReportAtExit);
    StartVondrel(SW_SHOWNORMAL);
    std::exit(3); // only reached when the program did not stop
}

struct FailureCase {
    const char* Name;
    void (*SetUpMachine)();
    const char* Text;
};

class PixelFormatFailure : public testing::TestWithParam<FailureCase> {
  protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

MATCHER_P(ContainsOnce, needle, "contains \"" + std::string(needle) + "\" exactly once") {
    const std::string text = arg;
    const std::size_t first = text.find(needle);
    return first != std::string::npos && text.find(needle, first + 1) == std::string::npos;
}

TEST_P(PixelFormatFailure, ShowsOneErrorBoxAndExitsWithCodeOne) {
    const FailureCase& c = GetParam();
    const std::string box = std::string("message box [Error]: ") + c.Text + "\n";
    EXPECT_EXIT(StartOnMachine(c.SetUpMachine), testing::ExitedWithCode(1),
                testing::AllOf(ContainsOnce(box),
                               testing::HasSubstr("boxes=1 owned-error-boxes=1 main-shown=0")));
}

INSTANTIATE_TEST_SUITE_P(
    Machines, PixelFormatFailure,
    testing::Values(FailureCase{"NoDoubleBufferedFormat",
                                [] { headless::SetOfferDoubleBufferedFormat(false); },
                                "ChoosePixelFormat failed."},
                    FailureCase{"FormatCannotBeSet",
                                [] { headless::SetPixelFormatSucceeds(false); },
                                "SetPixelFormat failed."}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.Name; });

} // namespace
