// The Sphere's wrap of a surface onto a ball.
#include "effects/BulgeEffect.h"
#include "effects/SphereEffect.h"

#include "EffectSurface.h"

#include <cmath>

namespace effecttest {
namespace {

// The wrap angle at distance 1 with Angle 180.
const double ThetaAtOne = 180 * 0.01745328888888889 * 0.7069176129937113;

class SphereTest : public EffectSurfaceTest {
  protected:
    void SetUp() override {
        EffectSurfaceTest::SetUp();
        sphere = Add<SphereEffect>();
    }
    // A default Bulge before the sphere, so the incoming surface is not flat.
    void PutABulgeFirst() {
        surface->RemoveEffect(sphere);
        Add<BulgeEffect>();
        surface->AddEffect(sphere);
    }
    // The surface as the effects before the sphere leave it.
    std::vector<GridVector> Incoming() {
        const std::vector<double> values = sphere->CurrentValues;
        sphere->CurrentValues[SphereAngle] = 0;
        Frame();
        sphere->CurrentValues = values;
        return Vertices();
    }
    void ExpectVertex(double x, double z, double ex, double ey, double ez, double tolerance,
                      const char* name) {
        const GridVector& v = VertexAt(x, z);
        EXPECT_NEAR(v.x, ex, tolerance) << name;
        EXPECT_NEAR(v.y, ey, tolerance) << name;
        EXPECT_NEAR(v.z, ez, tolerance) << name;
    }
    SphereEffect* sphere = nullptr;
};

TEST_F(SphereTest, DefaultsWrapTheFlatSurfaceOntoTheUnitBall) {
    Frame();
    const double across = std::sin(ThetaAtOne);
    const double up = -std::cos(ThetaAtOne);
    ASSERT_NEAR(across, 0.796, 0.001);
    ASSERT_NEAR(up, 0.605, 0.001);
    ExpectVertex(0, 0, 0, -1, 0, 1e-6, "centre to the bottom");
    ExpectVertex(1, 0, across, up, 0, 1e-6, "edge midpoint +x");
    ExpectVertex(-1, 0, -across, up, 0, 1e-6, "edge midpoint -x");
    ExpectVertex(0, 1, 0, up, across, 1e-6, "edge midpoint +z");
    ExpectVertex(1, 1, 0, 1, 0, 0.001, "corner near the top");
    // Every vertex lies on the ball.
    for (const GridVector& v : surface->Vertices)
        ASSERT_NEAR(std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z), 1.0, 1e-6);
}

TEST_F(SphereTest, EnablementBlendsFromTheIncomingSurfaceToTheBall) {
    const double across = std::sin(ThetaAtOne);
    const double up = -std::cos(ThetaAtOne);
    sphere->CurrentValues[SphereEnablement] = 0.5;
    Frame();
    ExpectVertex(1, 0, (1 + across) / 2, up / 2, 0, 1e-6, "halfway");
    ExpectVertex(0, 0, 0, -0.5, 0, 1e-6, "centre halfway down");
    sphere->CurrentValues[SphereEnablement] = 2;
    Frame();
    ExpectVertex(0, 0, 0, -2, 0, 1e-6, "extrapolated past the ball");
}

TEST_F(SphereTest, XAndZPickThePointThatLandsAtTheBottom) {
    sphere->CurrentValues[SphereX] = 0.5;
    sphere->CurrentValues[SphereRadius] = 2;
    Frame();
    ExpectVertex(0.5, 0, 0.5, -2, 0, 1e-6, "the picked point keeps x and z");
    const double theta = 0.125 * ThetaAtOne;
    ExpectVertex(0.625, 0, 2 * std::sin(theta), -2 * std::cos(theta), 0, 1e-6, "neighbour on +x");
    ExpectVertex(0.375, 0, -2 * std::sin(theta), -2 * std::cos(theta), 0, 1e-6, "neighbour on -x");
    ExpectVertex(0.5, 0.125, 0, -2 * std::cos(theta), 2 * std::sin(theta), 1e-6, "neighbour on +z");
}

// F = 1 - y / Y: a raised vertex lies nearer the centre of the ball.
TEST_F(SphereTest, IncomingHeightsShrinkTheRadius) {
    PutABulgeFirst();
    sphere->CurrentValues[SphereY] = 2;
    Frame();
    ExpectVertex(0, 0, 0, -0.5, 0, 1e-6, "the bulge's top, height 1, at radius 0.5");
    const double f = 1 - 0.2 / 2; // the bulge's height at distance 1 is 0.2
    ExpectVertex(1, 0, f * std::sin(ThetaAtOne), -f * std::cos(ThetaAtOne), 0, 1e-6,
                 "height 0.2 at radius 0.9");
}

// Angle 0, Radius 0 and (the mend) Y Position 0, which would divide by zero,
// leave the incoming surface exactly as it was, whatever Enablement is.
TEST_F(SphereTest, ZeroAngleRadiusOrYPositionLeaveTheSurface) {
    PutABulgeFirst();
    const std::vector<GridVector> incoming = Incoming();
    struct Case {
        const char* Name;
        int Parameter;
        double Value;
        double Enablement;
    };
    const Case cases[] = {
        {"Angle 0", SphereAngle, 0.0, 1},
        {"Angle -0", SphereAngle, -0.0, 0.5},
        {"Radius 0", SphereRadius, 0.0, 1},
        {"Y Position 0", SphereY, 0.0, 1},
        {"Y Position 0, Enablement 0", SphereY, 0.0, 0},
        {"Enablement 0", SphereAngle, 180, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        sphere->CurrentValues = {0, 1, 0, 1, 180, c.Enablement};
        sphere->CurrentValues[c.Parameter] = c.Value;
        Frame();
        EXPECT_TRUE(SameVertices(Vertices(), incoming));
        ExpectFiniteGrid();
    }
    sphere->CurrentValues[SphereY] = 0;
    EXPECT_EQ(sphere->Apply(*surface), 0);
    sphere->CurrentValues[SphereY] = 1;
    EXPECT_EQ(sphere->Apply(*surface), 1);
}

// A ball far larger than the grid: its vertices are finite floats, but the
// products of their differences leave the float range. Its normals stay
// finite and point as those of the unit ball do.
TEST_F(SphereTest, NormalsOfAHugeBallPointAsTheUnitBallsDo) {
    Frame();
    const std::vector<GridVector> unit = surface->Normals;
    auto length = [](const GridVector& n) {
        return std::sqrt(double{n.x} * n.x + double{n.y} * n.y + double{n.z} * n.z);
    };
    for (double radius : {1e20, 1e30}) {
        SCOPED_TRACE(radius);
        sphere->CurrentValues[SphereRadius] = radius;
        Frame();
        ExpectFiniteGrid();
        for (std::size_t k = 0; k < unit.size(); ++k) {
            const GridVector& a = unit[k];
            const GridVector& b = surface->Normals[k];
            const double cosine = (double{a.x} * b.x + double{a.y} * b.y + double{a.z} * b.z) /
                                  (length(a) * length(b));
            ASSERT_GT(cosine, 1 - 1e-6) << "normal " << k;
        }
    }
}

} // namespace
} // namespace effecttest
