// The Ripple's rings on a surface.
#include "effects/BulgeEffect.h"
#include "effects/RippleEffect.h"

#include "EffectSurface.h"
#include "unit/scene/SceneTestObjects.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace effecttest {
namespace {

constexpr double Cycle = 6.283184;

class RippleTest : public EffectSurfaceTest {
  protected:
    void SetUp() override {
        EffectSurfaceTest::SetUp();
        ripple = Add<RippleEffect>();
    }
    // A default Bulge before the ripple.
    void PutABulgeFirst() {
        surface->RemoveEffect(ripple);
        Add<BulgeEffect>();
        surface->AddEffect(ripple);
    }
    RippleEffect* ripple = nullptr;
};

// With Rate 0 the phase stays 0: h = 0.5 sin(d / 1.5 cycles) / (1 + Falloff d).
TEST_F(RippleTest, StillRingsFollowTheDistanceFromTheCentre) {
    struct Case {
        const char* Name;
        double X, Z, Falloff;
        double VertexX, VertexZ;
        double Expected;
    };
    const double quarter = 0.5 / 1.375;
    const Case cases[] = {
        {"centre", 0, 0, 1, 0, 0, 0.0},
        {"quarter wavelength along +x", 0, 0, 1, 0.375, 0, quarter},
        {"quarter wavelength along -z", 0, 0, 1, 0, -0.375, quarter},
        {"distance 1, damped by 2", 0, 0, 1, 1, 0, 0.5 * std::sin(Cycle / 1.5) / 2},
        {"Falloff 0: full amplitude", 0, 0, 0, 0.375, 0, 0.5},
        {"Falloff 0 at the corner", 0, 0, 0, 1, 1, 0.5 * std::sin(std::sqrt(2.0) / 1.5 * Cycle)},
        {"Falloff 2", 0, 0, 2, 0.375, 0, 0.5 / 1.75},
        {"centre at X 0.25, outside", 0.25, 0, 1, 0.625, 0, quarter},
        {"centre at X 0.25, inside", 0.25, 0, 1, -0.125, 0, quarter},
        {"centre at Z -0.25", 0, -0.25, 1, 0, 0.125, quarter},
        {"centre at Z -0.25, off the centre line", 0, -0.25, 1, 0.375, -0.25, quarter},
    };
    ripple->CurrentValues[RippleRate] = 0;
    for (const Case& c : cases) {
        ripple->CurrentValues[RippleX] = c.X;
        ripple->CurrentValues[RippleZ] = c.Z;
        ripple->CurrentValues[RippleFalloff] = c.Falloff;
        Frame(0.5);
        EXPECT_NEAR(HeightAt(c.VertexX, c.VertexZ), c.Expected, 1e-6) << c.Name;
    }
    EXPECT_EQ(ripple->Phase, 0);
}

TEST_F(RippleTest, CentreBobsOnceACycleAndTheRingsTravelOutward) {
    // Rate 0.25: a quarter cycle a second. The centre's height is
    // 0.5 sin(-Phase cycles).
    const double centre[] = {-0.5, 0.0, 0.5, 0.0, -0.5};
    for (int second = 1; second <= 5; ++second) {
        Frame(1.0);
        EXPECT_DOUBLE_EQ(ripple->Phase, 0.25 * second);
        EXPECT_NEAR(HeightAt(0, 0), centre[second - 1], 1e-6) << "after " << second << " s";
    }
    // At Phase 1.25 the crest that started a quarter wavelength out lies at
    // distance 0.375 + 1.25 * 1.5 = 2.25; the one a wavelength nearer at 0.75.
    EXPECT_NEAR(HeightAt(0.75, 0), 0.5 / 1.75, 1e-6);
    EXPECT_NEAR(HeightAt(0.375, 0), 0.0, 1e-6);
}

TEST_F(RippleTest, PhaseIsNeverWrappedAndThePatternStaysPeriodic) {
    ripple->CurrentValues[RippleRate] = 0.25;
    Frame(0.5);
    const std::vector<GridVector> early = Vertices();
    for (int k = 0; k < 40; ++k)
        Frame(1.0);
    EXPECT_DOUBLE_EQ(ripple->Phase, 10.125);
    // Ten whole cycles later the rings are where they were.
    for (std::size_t k = 0; k < early.size(); ++k)
        ASSERT_NEAR(surface->Vertices[k].y, early[k].y, 1e-5) << "vertex " << k;
}

// The phase follows the Rate on the page; modifiers change the shape.
TEST_F(RippleTest, AModifierOnRateLeavesTheSpeedButOneOnWavelengthSpacesTheRings) {
    ripple->AddModifier(new AddingModifier(RippleRate, 10)); // owned by the ripple
    ripple->AddModifier(new AddingModifier(RippleWavelength, 1.5));
    ripple->CurrentValues[RippleRate] = 0;
    Frame(1.0);
    EXPECT_EQ(ripple->Phase, 0);
    // Wavelength 3: the quarter wavelength lies at 0.75.
    EXPECT_NEAR(HeightAt(0.75, 0), 0.5 / 1.75, 1e-6);
    ripple->CurrentValues[RippleRate] = -0.5;
    Frame(1.0);
    EXPECT_DOUBLE_EQ(ripple->Phase, -0.5);
}

TEST_F(RippleTest, DisabledLeavesTheSurfaceWhileThePhaseAdvances) {
    ripple->Method = MethodDisabled;
    EXPECT_EQ(ripple->Apply(*surface), 0);
    Frame(1.0);
    for (const GridVector& v : surface->Vertices)
        EXPECT_EQ(v.y, 0.0f);
    EXPECT_DOUBLE_EQ(ripple->Phase, 0.25);
    ripple->Method = MethodAddition;
    Frame(1.0);
    EXPECT_NEAR(HeightAt(0, 0), 0.0, 1e-6); // Phase 0.5
    EXPECT_EQ(ripple->Apply(*surface), 1);
}

// A wavelength of 0, or one too small to divide by, makes no rings at all:
// the ripple's value is 0 at every vertex, after a Bulge as well.
TEST_F(RippleTest, WavelengthTooSmallToDivideByGivesHeightZero) {
    PutABulgeFirst();
    ripple->CurrentValues[RippleRate] = 0.3;
    Frame(0.1);
    ripple->Method = MethodDisabled;
    Frame(0.1);
    const std::vector<GridVector> bulge = Vertices();

    for (double wavelength : {0.0, -0.0, 1e-320, -2e-308}) {
        const std::string name = "wavelength " + std::to_string(wavelength);
        ripple->CurrentValues[RippleWavelength] = wavelength;
        ripple->Method = MethodAddition;
        Frame(0.1);
        EXPECT_TRUE(SameVertices(Vertices(), bulge)) << name;
        ExpectFiniteGrid();
        // Under the Bulge's positive heights Multiplication and Minimum
        // with 0 both flatten the surface.
        for (std::uint8_t method : {MethodMultiplication, MethodMinimum}) {
            ripple->Method = method;
            Frame(0.1);
            for (const GridVector& v : surface->Vertices)
                ASSERT_EQ(v.y, 0.0f) << name << ", method " << int(method);
            ExpectFiniteGrid();
        }
    }
}

// Falloff -2 divides by zero on the ring at distance 0.5: only those vertices
// get 0; their neighbours keep the amplified rings.
TEST_F(RippleTest, NegativeFalloffGivesZeroOnlyOnTheRingWhereItDividesByZero) {
    PutABulgeFirst();
    ripple->CurrentValues[RippleRate] = 0;
    ripple->CurrentValues[RippleFalloff] = -2;
    Frame(0);
    auto bulgeAt = [](double x, double z) { return 0.25 / (x * x + z * z + 0.25); };
    for (auto [x, z] : {std::pair{0.5, 0.0}, {-0.5, 0.0}, {0.0, 0.5}, {0.0, -0.5}})
        EXPECT_NEAR(HeightAt(x, z), bulgeAt(x, z), 1e-6) << x << ", " << z;
    auto rippleAt = [](double d) { return 0.5 * std::sin(d / 1.5 * Cycle) / (1 - 2 * d); };
    EXPECT_NEAR(HeightAt(0.625, 0), bulgeAt(0.625, 0) + rippleAt(0.625), 1e-5);
    EXPECT_NEAR(HeightAt(0.375, 0), bulgeAt(0.375, 0) + rippleAt(0.375), 1e-5);
    EXPECT_NEAR(HeightAt(0, -0.625), bulgeAt(0, -0.625) + rippleAt(0.625), 1e-5);
    ExpectFiniteGrid();

    // h = 0 on the ring under Minimum as well: below the Bulge's heights.
    ripple->Method = MethodMinimum;
    Frame(0);
    for (auto [x, z] : {std::pair{0.5, 0.0}, {-0.5, 0.0}, {0.0, 0.5}, {0.0, -0.5}})
        EXPECT_EQ(HeightAt(x, z), 0.0f) << x << ", " << z;
    EXPECT_NEAR(HeightAt(0.625, 0), std::min(bulgeAt(0.625, 0), rippleAt(0.625)), 1e-5);
    ExpectFiniteGrid();
}

// A Rate so large that the phase runs to infinity: the rings start again
// from phase 0 instead of leaving the surface flat for good.
TEST_F(RippleTest, PhaseRunToInfinityStartsAgain) {
    ripple->CurrentValues[RippleRate] = 1.7e308;
    bool restarted = false;
    for (int k = 0; k < 4; ++k) {
        const double before = ripple->Phase;
        Frame(1.0);
        ExpectFiniteGrid();
        EXPECT_TRUE(std::isfinite(ripple->Phase));
        restarted = restarted || ripple->Phase < before;
    }
    EXPECT_TRUE(restarted);
    // Four frames: the phase reached 1.7e308, ran over and started at 0 again
    // twice.
    EXPECT_EQ(ripple->Phase, 0);
    ripple->CurrentValues[RippleRate] = 0;
    Frame(1.0);
    EXPECT_NEAR(HeightAt(0.375, 0), 0.5 / 1.375, 1e-6);
}

} // namespace
} // namespace effecttest
