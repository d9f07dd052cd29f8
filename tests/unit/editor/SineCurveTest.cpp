// The Sine Curve's deformation on a surface.
#include "effects/SineCurveEffect.h"

#include "scene/FrameClock.h"
#include "scene/SceneState.h"
#include "scene/Surface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

class SineCurveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        surface = new Surface; // owned by SurfaceList
        sine = new SineCurveEffect;
        surface->AddEffect(sine); // owned by the surface from here on
    }
    void TearDown() override { ResetSceneState(); }

    // One deformation pass after a frame of the given length.
    void Frame(double seconds) {
        FrameSeconds = seconds;
        surface->DeformSurface();
    }
    // Height of grid vertex (column i, row j) of the 16-cell grid.
    float Height(int i, int j) const {
        return surface->Vertices[static_cast<std::size_t>(i + j * 17)].y;
    }

    Surface* surface = nullptr;
    SineCurveEffect* sine = nullptr;
};

// Rows lie at z = -1 + j / 8; with the defaults a quarter wavelength is 0.375.
TEST_F(SineCurveTest, StillWaveHasItsCrestsAQuarterWavelengthFromTheReferenceLine) {
    sine->CurrentValues[SineCurveRate] = 0;
    Frame(0.7);
    ASSERT_EQ(surface->Vertices.size(), 17u * 17u);
    for (int i = 0; i <= 16; ++i) {
        EXPECT_NEAR(Height(i, 8), 0.0, 1e-6) << "z = 0, column " << i;
        EXPECT_NEAR(Height(i, 11), 0.5, 1e-6) << "z = 0.375, column " << i;
        EXPECT_NEAR(Height(i, 5), -0.5, 1e-6) << "z = -0.375, column " << i;
    }
    EXPECT_EQ(sine->Phase, 0);
}

TEST_F(SineCurveTest, MultiplicationAsTheFirstEffectLeavesTheSurfaceFlat) {
    sine->Method = MethodMultiplication;
    Frame(0.3);
    for (const GridVector& vertex : surface->Vertices)
        EXPECT_EQ(vertex.y, 0.0f);
}

TEST_F(SineCurveTest, PhaseWrapsBelowOneAtPositiveRate) {
    // 0.25 cycles a second: 0.25, 0.5, 0.75, then 1 wraps to 0.
    const double expected[] = {0.25, 0.5, 0.75, 0.0, 0.25};
    for (double phase : expected) {
        Frame(1.0);
        EXPECT_DOUBLE_EQ(sine->Phase, phase);
    }
    for (int k = 0; k < 100; ++k) {
        Frame(0.37);
        EXPECT_GE(sine->Phase, 0.0);
        EXPECT_LT(sine->Phase, 1.0);
    }
}

TEST_F(SineCurveTest, NegativeRateMovesTheWaveBackWithoutWrapping) {
    sine->CurrentValues[SineCurveRate] = -0.25;
    for (int k = 1; k <= 8; ++k) {
        Frame(1.0);
        EXPECT_DOUBLE_EQ(sine->Phase, -0.25 * k);
    }
    // A phase of -2 is a whole number of cycles: the still wave's pattern.
    EXPECT_NEAR(Height(0, 11), 0.5, 1e-6);
    // One more second: the crest that was at z = 0.375 has moved back to 0.
    Frame(1.0);
    EXPECT_NEAR(Height(0, 8), 0.5, 1e-6);
}

TEST_F(SineCurveTest, DisabledLeavesTheSurfaceButTheWaveKeepsMoving) {
    sine->Method = MethodDisabled;
    Frame(1.0);
    Frame(1.0);
    for (const GridVector& vertex : surface->Vertices)
        EXPECT_EQ(vertex.y, 0.0f);
    EXPECT_DOUBLE_EQ(sine->Phase, 0.5);

    // Re-enabled, the wave continues half a cycle on: crests and troughs swap.
    sine->Method = MethodAddition;
    Frame(0.0);
    EXPECT_NEAR(Height(3, 11), -0.5, 1e-6);
    EXPECT_NEAR(Height(3, 5), 0.5, 1e-6);
}

// A second wave with a wavelength of 0, or one too short to divide by, after a
// normal one changes no height and leaves every height a number.
TEST_F(SineCurveTest, WavelengthTooShortToDivideByAddsNothing) {
    auto* flat = new SineCurveEffect;
    surface->AddEffect(flat); // owned by the surface
    sine->CurrentValues[SineCurveRate] = 0;
    for (double wavelength : {0.0, -0.0, 1e-310, -1e-310, 4.9e-324}) {
        flat->CurrentValues[SineCurveWavelength] = wavelength;
        Frame(0.5);
        for (int j = 0; j <= 16; ++j) {
            const double z = -1 + j / 8.0;
            const double expected = 0.5 * std::sin(z / 1.5 * 6.283184);
            EXPECT_NEAR(Height(4, j), expected, 1e-6)
                << "wavelength " << wavelength << " row " << j;
        }
    }
}

// A rate typed as "-1e999" is stored as the most negative double: the phase
// would reach -infinity within a few frames and every height stay NaN, even
// after the rate is set back.
TEST_F(SineCurveTest, PhaseThatIsNoLongerFiniteRestartsFromZero) {
    sine->CurrentValues[SineCurveRate] = -std::numeric_limits<double>::max();
    for (int k = 0; k < 50; ++k) {
        Frame(0.5);
        ASSERT_TRUE(std::isfinite(sine->Phase)) << "frame " << k;
        for (const GridVector& vertex : surface->Vertices)
            ASSERT_TRUE(std::isfinite(vertex.y)) << "frame " << k;
    }
    sine->CurrentValues[SineCurveRate] = 0;
    sine->Phase = 0.25;
    Frame(0.5);
    // A quarter cycle on: the crest that was at z = 0.375 is now at z = 0.75.
    EXPECT_NEAR(Height(0, 14), 0.5, 1e-6);
}

// The crest line runs through the reference point (X, Z) turned by Angle; the
// first crest lies a quarter wavelength from it along the wave's direction.
TEST_F(SineCurveTest, CrestsAreMeasuredFromTheReferencePoint) {
    struct Case {
        const char* Name;
        double X, Z, Angle;
        int CrestColumn, CrestRow; // a vertex on a crest
        int TroughColumn, TroughRow;
    };
    // Vertex (i, j) lies at x = -1 + i / 8, z = -1 + j / 8.
    const Case cases[] = {
        // Angle 0: d = z - Z, crest at z = Z + 0.375.
        {"Z ahead", 0.0, 0.25, 0, 3, 13, 3, 7},
        {"Z behind", 0.5, -0.5, 0, 9, 7, 9, 1},
        // Angle 90: d = -(x - X), crest at x = X - 0.375.
        {"X right", 0.25, 0.0, 90, 7, 2, 13, 2},
        {"X left", -0.25, 0.5, 90, 3, 12, 9, 12},
    };
    sine->CurrentValues[SineCurveRate] = 0;
    for (const Case& c : cases) {
        sine->CurrentValues[SineCurveX] = c.X;
        sine->CurrentValues[SineCurveZ] = c.Z;
        sine->CurrentValues[SineCurveAngle] = c.Angle;
        Frame(0.0);
        EXPECT_NEAR(Height(c.CrestColumn, c.CrestRow), 0.5, 1e-5) << c.Name;
        EXPECT_NEAR(Height(c.TroughColumn, c.TroughRow), -0.5, 1e-5) << c.Name;
    }
}

TEST_F(SineCurveTest, AngleNinetyTurnsTheCrestsAlongZ) {
    sine->CurrentValues[SineCurveRate] = 0;
    sine->CurrentValues[SineCurveAngle] = 90;
    Frame(0.0);
    // d = -x: the crest lies at x = -0.375 on every row.
    for (int j = 0; j <= 16; ++j) {
        EXPECT_NEAR(Height(5, j), 0.5, 1e-5) << "row " << j;
        EXPECT_NEAR(Height(11, j), -0.5, 1e-5) << "row " << j;
    }
}

} // namespace
