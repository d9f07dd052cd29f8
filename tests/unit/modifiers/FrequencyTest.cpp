// The Frequency modifier's mapping of an estimate onto its value range.
#include "modifiers/FrequencyModifier.h"

#include "ModifierHarness.h"

#include <cmath>
#include <limits>

namespace modifiertest {
namespace {

// Checks how FrequencyModifier turns an estimated frequency into a value, first through ValueAt
// alone and then through whole frames of Apply. ValueAt runs from LowParam at LowFreq to HighParam
// at HighFreq and holds those values outside the range. The quiet NaN declared here stands for an
// estimate that is no number, which has to come out like one below the range.
constexpr double NoNumber = std::numeric_limits<double>::quiet_NaN();

TEST(Frequency, NamesItselfOnlyAndHasNoParameters) {
    FrequencyModifier frequency;
    // Index 255 asks for the modifier's own name; 0 would be its first parameter, and it has none.
    EXPECT_STREQ(frequency.ParameterName(255), "Wave Frequency");
    EXPECT_EQ(frequency.ParameterName(0), nullptr);
    EXPECT_EQ(frequency.ParameterCount, 0);
    EXPECT_EQ(frequency.PageTemplateId, 118);
    EXPECT_EQ(frequency.TargetParameter, NoTargetParameter);
    EXPECT_EQ(frequency.StorePreset(1), 0) << "presets store nothing for it";
    EXPECT_EQ(frequency.Presets, nullptr);
}

TEST(Frequency, MapsTheEstimateLinearlyAndHoldsTheEnds) {
    struct Case {
        const char* Name;
        double LowFreq, HighFreq, LowParam, HighParam;
        double Estimate;
        double Expected;
    };
    // For 300 Hz in 200 to 600 onto 2 to 10 the value is 2 + 100 / 400 * 8 = 4. With the
    // frequencies reversed there is no interpolation: 500 between 1000 and 100 gives 0, where the
    // linear formula would give about 0.78. Equal ends give 0 at exactly that frequency, so no
    // division by a zero width shows in the result.
    const Case cases[] = {
        {"the middle", 100, 1000, -1, 1, 550, 0.0},
        {"a quarter", 100, 1000, -1, 1, 325, -0.5},
        {"three quarters", 100, 1000, -1, 1, 775, 0.5},
        {"exactly LowFreq", 100, 1000, -1, 1, 100, -1.0},
        {"exactly HighFreq", 100, 1000, -1, 1, 1000, 1.0},
        {"below", 100, 1000, -1, 1, 50, -1.0},
        {"above", 100, 1000, -1, 1, 5000, 1.0},
        {"an input never enabled (0 Hz)", 100, 1000, -1, 1, 0, -1.0},
        {"no number counts as below", 100, 1000, -1, 1, NoNumber, -1.0},
        {"another value range", 200, 600, 2, 10, 300, 4.0},
        {"its top", 200, 600, 2, 10, 600, 10.0},
        {"reversed frequencies, below both", 1000, 100, -2, 3, 50, -2.0},
        {"reversed frequencies, above both", 1000, 100, -2, 3, 2000, 3.0},
        {"reversed frequencies, between: nothing", 1000, 100, -2, 3, 500, 0.0},
        {"reversed, no number: as below", 1000, 100, -2, 3, NoNumber, -2.0},
        {"equal ends, below", 500, 500, -2, 3, 400, -2.0},
        {"equal ends, above", 500, 500, -2, 3, 600, 3.0},
        {"equal ends, exactly at them: nothing", 500, 500, -2, 3, 500, 0.0},
        {"reversed values run downwards", 100, 1000, 1, -1, 325, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        FrequencyModifier frequency;
        frequency.LowFreq = c.LowFreq;
        frequency.HighFreq = c.HighFreq;
        frequency.LowParam = c.LowParam;
        frequency.HighParam = c.HighParam;
        const double value = frequency.ValueAt(c.Estimate);
        EXPECT_NEAR(value, c.Expected, 1e-12);
    }
}

class FrequencyApply : public ModifierTest {};

// Without an input, or with no parameter chosen, nothing is added.
TEST_F(FrequencyApply, AddsNothingWithoutAnInput) {
    FrequencyModifier frequency;
    // A parameter is chosen, so the zeros below come from the missing input and not from a missing
    // target.
    frequency.TargetParameter = 1;
    EXPECT_EQ(Frame(frequency, 0.1), (std::vector<double>{0, 0, 0}));
    // A pointer that is no input record is forgotten, never read.
    int notARecord = 0;
    // The address belongs to an int, so reading it as a WaveInputDevice would be undefined
    // behaviour. Apply has to reject it by the pointer's value alone, and it sets Input back to
    // null while doing so.
    frequency.Input = reinterpret_cast<WaveInputDevice*>(&notARecord);
    EXPECT_EQ(Frame(frequency, 0.1), (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(frequency.Input, nullptr);
}

} // namespace
} // namespace modifiertest
