// The Move modifier's cycle: the ramp, the swing, the phase's wrap, and the
// values a transition glides.
#include "modifiers/MoveModifier.h"

#include "ModifierHarness.h"

#include <cfloat>
#include <cmath>

namespace modifiertest {
namespace {

// SetUp points the modifier at the middle of the fixture effect's three values, so a gain landing
// on index 0 or 2 shows up as a wrong index. Set leaves Oscillate and Phase alone; a test that
// needs them at a given value sets them itself.
class MoveTest : public ModifierTest {
  protected:
    void SetUp() override { move.TargetParameter = 1; }
    void Set(double minimum, double maximum, double rate) {
        move.CurrentValues[MoveMinimum] = minimum;
        move.CurrentValues[MoveMaximum] = maximum;
        move.CurrentValues[MoveRate] = rate;
    }
    MoveModifier move;
};

TEST_F(MoveTest, NamesItsParametersAndStartsAtItsDefaults) {
    EXPECT_STREQ(move.ParameterName(255), "Move");
    EXPECT_STREQ(move.ParameterName(MoveMaximum), "Maximum");
    EXPECT_STREQ(move.ParameterName(MoveMinimum), "Minimum");
    EXPECT_STREQ(move.ParameterName(MoveRate), "Rate");
    EXPECT_EQ(move.ParameterName(3), nullptr);
    EXPECT_EQ(move.CurrentValues, (std::vector<double>{1.0, 0.0, 0.5}));
    EXPECT_EQ(move.PageTemplateId, 117);
    // Checked on a new modifier, because SetUp has already given move a target.
    EXPECT_EQ(MoveModifier().TargetParameter, NoTargetParameter);
}

// One frame from a phase: where the phase lands and what the target gains.
TEST_F(MoveTest, RampAndSwingFollowThePhase) {
    // Phase and ExpectedPhase are in cycles, before and after the frame. The gain belongs to the
    // phase after the step: from 0, Rate 0.5 over 0.5 s gives 0.25, and the ramp from 0 to 1 then
    // adds 0.25, not 0.
    struct Case {
        const char* Name;
        int Oscillate;
        double Minimum, Maximum, Rate;
        double Phase, Seconds;
        double ExpectedPhase, ExpectedGain;
    };
    // The phase wraps in both directions: 0.9 + 0.5 x 0.4 = 1.1 lands on 0.1, 0.2 + 1 x 2.5 = 2.7
    // on 0.7, and 0 - 0.5 x 0.5 = -0.25 on 0.75. The swing adds Minimum + (Maximum - Minimum) x
    // (cos + 1) / 2, so a quarter of the way between 4 and 2 it is 2 + 2 x 0.5 = 3.
    const Case cases[] = {
        {"defaults, half a second", 0, 0, 1, 0.5, 0, 0.5, 0.25, 0.25},
        {"defaults, one and a half seconds", 0, 0, 1, 0.5, 0, 1.5, 0.75, 0.75},
        {"the ramp drops back at the end of the cycle", 0, 0, 1, 0.5, 0.9, 0.4, 0.1, 0.1},
        {"a frame longer than a cycle", 0, 0, 1, 1, 0.2, 2.5, 0.7, 0.7},
        {"Rate -0.5 runs the ramp from Maximum down", 0, 0, 1, -0.5, 0, 0.5, 0.75, 0.75},
        {"and on downwards", 0, 0, 1, -0.5, 0.75, 0.5, 0.5, 0.5},
        {"Rate 0 freezes the cycle", 0, 0, 1, 0, 0.3, 5, 0.3, 0.3},
        {"the ramp between Minimum 2 and Maximum 4", 0, 2, 4, 0.5, 0, 1, 0.5, 3},
        {"Maximum below Minimum runs downwards", 0, 1, 0, 0.5, 0, 0.5, 0.25, 0.75},
        {"the swing starts at Maximum", 1, 0, 1, 0, 0, 0, 0, 1},
        {"a quarter of the swing", 1, 2, 4, 0.5, 0, 0.5, 0.25, 3},
        {"half the swing is Minimum", 1, 2, 4, 0.5, 0, 1, 0.5, 2},
        {"three quarters", 1, 2, 4, 0.5, 0, 1.5, 0.75, 3},
        {"with Maximum below Minimum the swing starts low", 1, 1, 0, 0.5, 0, 0, 0, 0},
    };
    // One modifier serves every case, so each case sets the values, Oscillate and Phase afresh;
    // otherwise the phase of the case before would carry over.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Set(c.Minimum, c.Maximum, c.Rate);
        move.Oscillate = c.Oscillate;
        move.Phase = c.Phase;
        const std::vector<double> gain = Frame(move, c.Seconds);
        EXPECT_NEAR(move.Phase, c.ExpectedPhase, 1e-12);
        // The swing's 6.283184 is short of a whole cycle: at half a cycle
        // the cosine misses -1 by about 2e-13.
        EXPECT_NEAR(gain[1], c.ExpectedGain, c.Oscillate ? 2e-6 : 1e-12);
        // An exact comparison holds here: a value the modifier leaves alone is still the copy
        // Frame made, and the difference is exactly 0.
        EXPECT_EQ(gain[0], 0);
        EXPECT_EQ(gain[2], 0);
    }
}

TEST_F(MoveTest, HalfTheSwingIsMinimumWithinTheConstantsPrecision) {
    Set(0, 1, 0.5);
    move.Oscillate = 1;
    move.Phase = 0;
    EXPECT_NEAR(Frame(move, 1.0)[1], 0.0, 1e-12);
    // A frame of no length leaves the phase at 0.5 and works out the same point again. The gain
    // there is about 1e-13, inside the tolerance above yet not 0.
    EXPECT_GT(Frame(move, 0.0)[1], 0.0) << "3.141592 is short of pi";
}

TEST_F(MoveTest, DisabledAddsNothingAndThePhaseStandsStill) {
    move.TargetParameter = NoTargetParameter;
    move.Phase = 0.4;
    // At the default Rate of 0.5 these 0.7 s would have moved the phase by 0.35.
    EXPECT_EQ(Frame(move, 0.7), (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(move.Phase, 0.4);
    // Choosing a parameter resumes the cycle where it stopped.
    move.TargetParameter = 2;
    // 0.4 + 0.5 x 0.2 = 0.5, which the default ramp adds unchanged. Had the cycle run on while
    // disabled, this would be 0.85.
    EXPECT_NEAR(Frame(move, 0.2)[2], 0.5, 1e-12);
}

// However large Rate is typed, one frame costs one step, and the phase
// stays in [0, 1); a step that overflows leaves it.
TEST_F(MoveTest, AHugeRateNeverStallsTheFrame) {
    struct Case {
        const char* Name;
        double Rate, Seconds, Phase;
        bool PhaseKept;
    };
    // DBL_MAX x 2 is infinite and NaN x 0.5 is NaN, so these steps must leave the phase at 0.3. At
    // 1.3e17 neighbouring doubles are 16 apart, so taking off 1 at a time would never bring the
    // phase down.
    const Case cases[] = {
        {"1e300 cycles a second", 1e300, 0.016, 0.3, false},
        {"1e17, beyond whole steps of 1", 1e17, 1.3, 0.3, false},
        {"-1e300", -1e300, 0.016, 0.3, false},
        {"an overflowing step", DBL_MAX, 2.0, 0.3, true},
        {"an overflowing step backwards", -DBL_MAX, 2.0, 0.3, true},
        {"no number", std::nan(""), 0.5, 0.3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Set(0, 1, c.Rate);
        move.Phase = c.Phase;
        const double gain = Frame(move, c.Seconds)[1];
        EXPECT_GE(move.Phase, 0.0);
        EXPECT_LT(move.Phase, 1.0);
        EXPECT_TRUE(std::isfinite(gain));
        // For the finite steps only the range is checked, since at that size rounding decides
        // where the phase lands.
        if (c.PhaseKept) {
            EXPECT_EQ(move.Phase, c.Phase);
        }
    }
}

TEST(MovePhase, StaysBelowOneWhenATinyStepBackRoundsUp) {
    // -1e-20 wrapped by adding 1 rounds to exactly 1.0, which is outside [0, 1), so 0 is expected
    // instead.
    EXPECT_EQ(AdvancePhase(0.0, -1e-20), 0.0);
    EXPECT_EQ(AdvancePhase(0.5, -2.5), 0.0);
    EXPECT_DOUBLE_EQ(AdvancePhase(0.25, -1.5), 0.75);
}

// During a transition the cycle follows the glided values in the same frame.
TEST_F(MoveTest, ATransitionGlidesMinimumMaximumAndRate) {
    Set(0, 1, 0);
    move.StorePreset(1);
    Set(0, 3, 1);
    move.StorePreset(2);
    // Back to what preset 1 holds, so that halfway to preset 2 Maximum is (1 + 3) / 2 = 2 and Rate
    // (0 + 1) / 2 = 0.5.
    Set(0, 1, 0);
    move.BeginTransition(2);
    TransitionActive = true;
    TransitionProgress = 0.5;
    move.Oscillate = 1;
    move.Phase = 0;
    // The glide has to come before the step: with the old Rate of 0 the phase would stay at 0.
    const double gain = Frame(move, 0.25)[1];
    EXPECT_DOUBLE_EQ(move.CurrentValues[MoveMaximum], 2.0);
    EXPECT_DOUBLE_EQ(move.CurrentValues[MoveRate], 0.5);
    // Phase 0.125 at the glided Rate; the swing between 0 and the glided 2.
    EXPECT_DOUBLE_EQ(move.Phase, 0.125);
    EXPECT_NEAR(gain, (std::cos(0.125 * 6.283184) + 1) * 2 * 0.5, 1e-12);
}

TEST_F(MoveTest, OneMadeDuringATransitionKeepsItsDefaults) {
    CurrentPresetId = 4;
    TransitionActive = true;
    TransitionProgress = 0.5;
    // Constructed only once the transition is running, and given neither a stored preset nor a
    // BeginTransition, so the frame has nothing to glide its values to.
    MoveModifier fresh;
    fresh.TargetParameter = 0;
    Frame(fresh, 0.1);
    EXPECT_EQ(fresh.CurrentValues, (std::vector<double>{1.0, 0.0, 0.5}));
}

} // namespace
} // namespace modifiertest
