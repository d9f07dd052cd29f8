// The real vondrel binary on the display: a person puts a Ripple and a Twirl
// on a surface from the New button's menu and changes both on their pages.
#include "tests/desktop/editor/ProgramWalk.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

namespace desktop_tests {
namespace {

// The effects menu's rows.
constexpr int RippleRow = 2;
constexpr int TwirlRow = 4;

class EffectsWalk : public ProgramWalk {
  protected:
    void SetUp() override {
        if (!RequireDisplay())
            return;
        StartProgram("effects");
    }
};

TEST_F(EffectsWalk, RippleAndTwirlChangedOnTheirPages) {
    if (HasFatalFailure() || IsSkipped())
        return;
    // A surface, selected: its row is the fourth, after the fixed items.
    ClickNew();
    const Picture flat = ViewWhen([](const Picture& p) { return Centre(p).R > 100; });
    ASSERT_GT(Centre(flat).R, 100) << "no white surface in the view";
    ClickTreeRow(3);
    PageTitled("Surface Properties");

    // The Ripple's rings move the picture from frame to frame.
    NewFromMenu(RippleRow);
    const Picture rippled =
        ViewWhen([&](const Picture& p) { return DifferentFraction(p, flat) > 0.02; });
    EXPECT_GT(DifferentFraction(rippled, flat), 0.02) << "the Ripple changed nothing";
    EXPECT_TRUE(
        WaitUntil([&] { return DifferentFraction(View(), rippled) > 0.005; }, ChangeTimeoutMs, 100))
        << "the rings do not travel";

    NewFromMenu(TwirlRow);
    // A double click on the surface's row opens it: Ripple and Twirl below.
    ClickTreeRow(3, 2);
    ClickTreeRow(4);
    const std::string ripplePage = PageTitled("Ripple Properties");
    ASSERT_FALSE(ripplePage.empty());

    // Its Y trackbar to the top (amplitude 2), Rate typed to 0: the rings
    // stand still.
    DragThumb(ripplePage, Trackbar{115, 40, 10, 55, true}, 1500.0 / 4000, -0.2);
    TypeInto(ripplePage, 210, 65, 25, "0");
    const Picture still = SteadyView();
    EXPECT_GT(DifferentFraction(still, flat), 0.02) << "the rings went";
    usleep(500 * 1000);
    EXPECT_LT(DifferentFraction(View(), still), 0.002) << "Rate 0 still moves the rings";

    // Wavelength to its left end, 0: the Ripple adds nothing and the surface
    // is drawn without its rings.
    DragThumb(ripplePage, Trackbar{145, 20, 120, 10}, 1500.0 / 2000, -0.2);
    const Picture plain =
        ViewWhen([&](const Picture& p) { return DifferentFraction(p, still) > 0.02; });
    EXPECT_GT(DifferentFraction(plain, still), 0.02) << "Wavelength 0 left the rings";
    EXPECT_GT(Centre(plain).R, 100) << "Wavelength 0 broke the drawing";
    EXPECT_TRUE(MatchesReference(Shot(ripplePage), "ripple-page"));

    // The Curl page: Rate of Falloff typed to 1, Angle dragged to its end,
    // 360 degrees: a whirl of the whole square.
    ClickTreeRow(5);
    const std::string curlPage = PageTitled("Curl Properties");
    ASSERT_FALSE(curlPage.empty());
    const Picture defaultTwirl = SteadyView();
    TypeInto(curlPage, 35, 85, 25, "1");
    DragThumb(curlPage, Trackbar{65, 101, 85, 10}, 5400.0 / 7200, 1.2);
    const Picture whirled =
        ViewWhen([&](const Picture& p) { return DifferentFraction(p, defaultTwirl) > 0.02; });
    EXPECT_GT(DifferentFraction(whirled, defaultTwirl), 0.02) << "the Curl page changed nothing";
    EXPECT_TRUE(MatchesReference(SteadyView(), "ripple-and-twirl-view"));
    EXPECT_TRUE(MatchesReference(Shot(curlPage), "curl-page"));
}

} // namespace
} // namespace desktop_tests
