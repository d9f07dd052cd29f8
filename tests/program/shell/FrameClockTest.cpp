// The frame clock inside the running program: frame times come from the
// clock, and a preset transition lasts one second of frame time.
#include "scene/FrameClock.h"
#include "app/MainWindow.h"
#include "app/ProgramState.h"
#include "platform/Window.h"
#include "platform/headless/Headless.h"
#include "support/ProgramFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

using namespace platform;
using namespace testsupport;

namespace {

// Steps the running program one frame at a time and checks how it moves a preset transition along
// by the frame time it reports. The tests write the globals TransitionProgress and
// TransitionActive, run a frame through OneFrame, and then read them back with FrameSeconds, so
// the globals must be set before the frame that is to act on them. Long frames are made with real
// sleeps between two frames.
class FrameClockTest : public ProgramTest {
  protected:
    // Runs exactly one more frame.
    void OneFrame() { ASSERT_TRUE(PumpFrames(1)); }
};

// Starts the program itself, later than at once; ends it as ProgramTest does.
class FrameClockStart : public testing::Test {
  protected:
    void TearDown() override {
        ResetProgramState();
        ShutdownPlatform();
    }
};

TEST_F(FrameClockStart, FirstFrameCoversTheTimeSinceProgramStart) {
    // The clock was read during static initialisation, before this test ran.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_TRUE(StartProgram());
    ASSERT_TRUE(PumpUntil([] { return headless::SwapCount(MainWindow) >= 1; }, 1000));
    EXPECT_GE(FrameSeconds, 0.2);
}

TEST_F(FrameClockTest, TransitionLastsOneSecondOfFrameTime) {
    // A frame runs first so that the next FrameSeconds is measured from here and does not include
    // start-up.
    OneFrame();
    TransitionProgress = 0.0;
    TransitionActive = true;
    double frameTime = 0.0;
    int framesAtOne = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (int frame = 1; TransitionActive; ++frame) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the transition did not end";
        OneFrame();
        frameTime += FrameSeconds;
        if (TransitionProgress == 1.0)
            ++framesAtOne;
        if (TransitionActive) {
            // With frames of 0.4 s the progress goes 0.4, 0.8, then 1.0, capped from 1.2; a fourth
            // frame clears the flag.
            ASSERT_DOUBLE_EQ(TransitionProgress, std::min(1.0, frameTime)) << "frame " << frame;
        }
    }
    // The last frame only ends the transition, so its time is taken off before comparing.
    EXPECT_GE(frameTime - FrameSeconds, 1.0) << "a whole second of frame time ran first";
    EXPECT_EQ(framesAtOne, 2) << "one frame at progress 1, then the frame that ends it";
    EXPECT_EQ(TransitionProgress, 1.0);
}

TEST_F(FrameClockTest, TransitionNeverEndsInLessThanOneFrame) {
    OneFrame();
    TransitionProgress = 0.0;
    TransitionActive = true;
    // The next frame alone lasts longer than the whole transition.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    OneFrame();
    EXPECT_GT(FrameSeconds, 1.0);
    // The end is decided by the progress a frame begins with, here 0, so even a step of 1.1 s only
    // lifts it to 1.
    EXPECT_EQ(TransitionProgress, 1.0);
    EXPECT_TRUE(TransitionActive) << "the objects still step with progress 1 in this frame";
    OneFrame();
    EXPECT_FALSE(TransitionActive);
}

TEST_F(FrameClockTest, ProgressOfOneAtFrameStartEndsTheTransitionInThatFrame) {
    OneFrame();
    TransitionProgress = 1.0;
    TransitionActive = true;
    OneFrame();
    EXPECT_FALSE(TransitionActive);
    EXPECT_EQ(TransitionProgress, 1.0);
}

TEST_F(FrameClockTest, NoTransitionLeavesProgressAlone) {
    TransitionProgress = 0.25;
    TransitionActive = false;
    OneFrame();
    OneFrame();
    EXPECT_EQ(TransitionProgress, 0.25);
}

} // namespace
