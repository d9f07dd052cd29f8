// The Bulge's hump on a surface.
#include "effects/BulgeEffect.h"

#include "EffectSurface.h"

#include <algorithm>
#include <cmath>

namespace effecttest {
namespace {

// Puts one or two bulges on the base fixture's 17 by 17 vertex grid, runs a deformation pass and
// compares single heights with the closed formula. SetUp adds the first bulge only after the base
// has made the surface, which then owns it. Heights change only in Frame, so each check sets
// values first, runs Frame, then reads HeightAt.
class BulgeTest : public EffectSurfaceTest {
  protected:
    void SetUp() override {
        EffectSurfaceTest::SetUp();
        bulge = Add<BulgeEffect>();
    }
    BulgeEffect* bulge = nullptr;
};

// h = Y r^2 / (r^2 + distance^2).
TEST_F(BulgeTest, HumpIsFullAtTheCentreAndHalfAtTheRadius) {
    struct Case {
        const char* Name;
        double X, Y, Z, Radius;
        double VertexX, VertexZ;
        double Expected;
    };
    // At distance 1 with radius 0.5 the height is 0.25 / (0.25 + 1) = 0.2. With radius 0 the
    // formula is 0 / 0 on the centre, and the expected height there is 0.
    const Case cases[] = {
        {"centre", 0, 1, 0, 0.5, 0, 0, 1.0},
        {"distance 0.5 along x", 0, 1, 0, 0.5, 0.5, 0, 0.5},
        {"distance 0.5 along -z", 0, 1, 0, 0.5, 0, -0.5, 0.5},
        {"distance 1", 0, 1, 0, 0.5, -1, 0, 0.2},
        {"corner", 0, 1, 0, 0.5, 1, 1, 0.25 / 2.25},
        {"Radius -0.5 as 0.5", 0, 1, 0, -0.5, 0.5, 0, 0.5},
        {"Y -2 makes a dent", 0, -2, 0, 0.5, 0.5, 0, -1.0},
        {"centre at X 0.5", 0.5, 1, 0, 0.5, 0.5, 0, 1.0},
        {"centre at X 0.5, distance 1", 0.5, 1, 0, 0.5, -0.5, 0, 0.2},
        {"centre at Z -0.5, distance 0.5", 0, 1, -0.5, 0.5, 0, 0, 0.5},
        {"centre at Z -0.5, off the line", 0, 1, -0.5, 0.5, 1, -0.5, 0.2},
        {"Radius 0 gives 0 on the centre", 0, 1, 0, 0, 0, 0, 0.0},
        {"Radius 0 gives 0 elsewhere", 0, 1, 0, 0, 0.5, 0.5, 0.0},
    };
    for (const Case& c : cases) {
        bulge->CurrentValues = {c.X, c.Y, c.Z, c.Radius};
        Frame();
        EXPECT_NEAR(HeightAt(c.VertexX, c.VertexZ), c.Expected, 1e-6) << c.Name;
    }
}

TEST_F(BulgeTest, TwoBulgesGiveTheUpperEnvelopeUnderMaximumAndTheSumUnderAddition) {
    auto* second = Add<BulgeEffect>();
    bulge->CurrentValues[BulgeX] = -0.5;
    second->CurrentValues[BulgeX] = 0.5;
    second->CurrentValues[BulgeY] = 0.5;
    auto hump = [](double y, double x0, double x, double z) {
        return y * 0.25 / ((x - x0) * (x - x0) + z * z + 0.25);
    };
    // Only the second bulge's Method changes. At x = -0.5, z = 0 the humps are 1 and 0.1, giving 1
    // under maximum and 1.1 under addition.
    for (std::uint8_t method : {MethodMaximum, MethodAddition}) {
        second->Method = method;
        Frame();
        for (double x = -1; x <= 1; x += 0.25) {
            for (double z : {-1.0, 0.0, 0.625}) {
                const double a = hump(1, -0.5, x, z);
                const double b = hump(0.5, 0.5, x, z);
                const double expected = method == MethodMaximum ? std::max(a, b) : a + b;
                EXPECT_NEAR(HeightAt(x, z), expected, 1e-6)
                    << "method " << int(method) << " at " << x << ", " << z;
            }
        }
    }
}

} // namespace
} // namespace effecttest
