// The Sine Curve's deformation on a surface.
#include "effects/SineCurveEffect.h"

#include "scene/FrameClock.h"
#include "scene/Surface.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class SineCurveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        surface = new Surface; // owned by SurfaceList
        sine = new SineCurveEffect;
        surface->AddEffect(sine); // owned by the surface from here on
        FrameSeconds = 0;
    }
    void TearDown() override { DeleteAllSurfaces(); }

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

TEST_F(SineCurveTest, ZeroWavelengthAddsNothing) {
    // A second wave with wavelength 0 after a normal one changes no height.
    auto* flat = new SineCurveEffect;
    surface->AddEffect(flat); // owned by the surface
    flat->CurrentValues[SineCurveWavelength] = 0;
    sine->CurrentValues[SineCurveRate] = 0;
    Frame(0.5);
    for (int j = 0; j <= 16; ++j) {
        const double z = -1 + j / 8.0;
        const double expected = 0.5 * std::sin(z / 1.5 * 6.283184);
        EXPECT_NEAR(Height(4, j), expected, 1e-6) << "row " << j;
        EXPECT_TRUE(std::isfinite(Height(4, j)));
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
