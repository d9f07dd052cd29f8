// How page fields show and read numbers.
#include "pagekit/NumberText.h"
#include "pagekit/PageFields.h"
#include "scene/ObjectPage.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

struct FormatCase {
    double Value;
    const char* Text;
};

TEST(FormatNumber, ShowsThreeSignificantDigits) {
    const FormatCase cases[] = {
        // The documented table.
        {0, "0."},
        {1, "1."},
        {0.5, "0.5"},
        {0.25, "0.25"},
        {1.5, "1.5"},
        {0.123456, "0.123"},
        {180, "180"},
        {-360, "-360"},
        {0.05, "5.e-002"},
        {2000, "2.e+003"},
        // Rounding decides the notation: these round up into the next decade.
        {999.7, "1.e+003"},
        {0.09996, "0.1"},
        {123.4, "123"},
        {-0.0, "0."},
        {1234.5, "1.23e+003"},
        {-0.0123, "-1.23e-002"},
        {1e-300, "1.e-300"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(FormatNumber(c.Value), c.Text) << "value " << c.Value;
}

struct ParseCase {
    const char* Text;
    double Value;
};

TEST(ParseNumber, ReadsTheLongestLeadingNumber) {
    const ParseCase cases[] = {
        {"0.", 0},    {"1.5", 1.5},   {"-360", -360}, {"5.e-002", 0.05},  {"2.e+003", 2000},
        {"  42", 42}, {"+7", 7},      {".5", 0.5},    {"12abc", 12},      {"abc", 0},
        {"", 0},      {"-", 0},       {".", 0},       {"-.", 0},          {"2e", 2},
        {"2e+", 2},   {"1e3x", 1000}, {"1.2.3", 1.2}, {"inf", 0},         {"nan", 0},
        {"0x10", 0},  {"- 5", 0},     {"1e-999", 0},  {"\t-0.5\n", -0.5},
    };
    for (const ParseCase& c : cases)
        EXPECT_DOUBLE_EQ(ParseNumber(c.Text), c.Value) << "text \"" << c.Text << "\"";
}

TEST(ParseNumber, HugeNumbersStayFinite) {
    EXPECT_EQ(ParseNumber("1e999"), std::numeric_limits<double>::max());
    EXPECT_EQ(ParseNumber("-1e999"), -std::numeric_limits<double>::max());
}

// Beyond the range, the number's size decides, not the sign of its exponent:
// 10^400 written with 400 zeros and e-10 is 10^390, and 10^-331 written
// without an exponent is too small.
TEST(ParseNumber, NumbersBeyondTheRangeReadByTheirSize) {
    const std::string zeros(400, '0');
    EXPECT_EQ(ParseNumber("1" + zeros + "e-10"), std::numeric_limits<double>::max());
    EXPECT_EQ(ParseNumber("-1" + zeros + "e-10"), -std::numeric_limits<double>::max());
    EXPECT_EQ(ParseNumber("0." + std::string(330, '0') + "1"), 0.0);
    EXPECT_EQ(ParseNumber("0." + zeros + "1e+500"), 1e99);
}

// What a field stores while a user types "-0.5" key by key: each keystroke
// parses the text typed so far.
TEST(ParseNumber, HalfTypedInputTakesEffectAtOnce) {
    const std::string typed = "-0.5";
    const double expected[] = {0, 0, 0, -0.5};
    for (std::size_t n = 1; n <= typed.size(); ++n)
        EXPECT_DOUBLE_EQ(ParseNumber(typed.substr(0, n)), expected[n - 1]) << typed.substr(0, n);
}

// Every shown text reads back as the value it shows, rounded.
TEST(FormatNumber, ReadsBackWithinRounding) {
    for (double v = -5000; v < 5000; v += 17.371) {
        const double back = ParseNumber(FormatNumber(v));
        EXPECT_NEAR(back, v, std::abs(v) * 0.005 + 1e-12) << v;
        EXPECT_EQ(FormatNumber(back), FormatNumber(v)) << v;
    }
}

struct MappingCase {
    const char* Name;
    TrackbarMapping Mapping;
    int Position;
    double Value;
};

TEST(TrackbarMapping, MapsBothWaysAndTruncates) {
    const TrackbarMapping angle = AngleTrackbarMapping;
    const TrackbarMapping rate = RateTrackbarMapping;
    const MappingCase cases[] = {
        {"Y top", YTrackbarMapping, 0, 2.0},
        {"Y bottom", YTrackbarMapping, 4000, -2.0},
        {"Y middle", YTrackbarMapping, 2000, 0.0},
        {"angle", angle, 1234, 123.4},
        {"rate low", rate, 0, -1.0},
        {"rate high", rate, 2000, 1.0},
    };
    for (const MappingCase& c : cases) {
        EXPECT_NEAR(c.Mapping.ValueAt(c.Position), c.Value, 1e-12) << c.Name;
        EXPECT_EQ(c.Mapping.PositionFor(c.Value), c.Position) << c.Name;
    }
    // Toward zero on both sides.
    EXPECT_EQ(angle.PositionFor(12.39), 123);
    EXPECT_EQ(angle.PositionFor(-12.39), -123);
    EXPECT_EQ(YTrackbarMapping.PositionFor(0.0015), 1998);
    // Far outside: no overflow, the control keeps the thumb at its end.
    EXPECT_EQ(angle.PositionFor(1e300), std::numeric_limits<int>::max());
    EXPECT_EQ(angle.PositionFor(-1e300), std::numeric_limits<int>::min());
}

} // namespace
