// The Twirl's twist of a surface.
#include "effects/BulgeEffect.h"
#include "effects/TwirlEffect.h"

#include "EffectSurface.h"

#include <cmath>

namespace effecttest {
namespace {

constexpr double Radians = 0.01745328888888889;

class TwirlTest : public EffectSurfaceTest {
  protected:
    void SetUp() override {
        EffectSurfaceTest::SetUp();
        twirl = Add<TwirlEffect>();
    }
    TwirlEffect* twirl = nullptr;
};

// Defaults: 180 degrees at the centre, halving every 0.25 units.
TEST_F(TwirlTest, TurnsPlusXTowardPlusZByLessFartherOut) {
    struct Case {
        const char* Name;
        double X, Z, Angle;
        double VertexX, VertexZ;
        double ExpectedX, ExpectedZ;
    };
    const double half = std::sqrt(0.5);
    const double c = std::cos(11.25 * Radians), s = std::sin(11.25 * Radians);
    const Case cases[] = {
        {"centre stays", 0, 0, 180, 0, 0, 0, 0},
        {"distance 0.25 turns 90 degrees", 0, 0, 180, 0.25, 0, 0, 0.25},
        {"distance 0.5 turns 45 degrees", 0, 0, 180, 0.5, 0, 0.5 * half, 0.5 * half},
        {"+z turns toward -x", 0, 0, 180, 0, 0.5, -0.5 * half, 0.5 * half},
        {"distance 1 turns 11.25 degrees", 0, 0, 180, 1, 0, c, s},
        {"negative Angle turns the other way", 0, 0, -180, 0.25, 0, 0, -0.25},
        {"about X 0.25", 0.25, 0, 180, 0.5, 0, 0.25, 0.25},
        {"about Z -0.5", 0, -0.5, 180, 0, 0, -0.5 * half, -0.5 + 0.5 * half},
    };
    for (const Case& k : cases) {
        twirl->CurrentValues[TwirlX] = k.X;
        twirl->CurrentValues[TwirlZ] = k.Z;
        twirl->CurrentValues[TwirlAngle] = k.Angle;
        Frame();
        const GridVector& v = VertexAt(k.VertexX, k.VertexZ);
        EXPECT_NEAR(v.x, k.ExpectedX, 1e-6) << k.Name;
        EXPECT_NEAR(v.z, k.ExpectedZ, 1e-6) << k.Name;
        EXPECT_EQ(v.y, 0.0f) << k.Name;
    }
}

TEST_F(TwirlTest, AngleZeroOrAFullTurnWithoutFalloffLeavesTheGrid) {
    Frame();
    twirl->CurrentValues[TwirlAngle] = 0;
    Frame();
    for (std::size_t k = 0; k < surface->Vertices.size(); ++k) {
        EXPECT_EQ(surface->Vertices[k].x, surface->GridCoords[k].x);
        EXPECT_EQ(surface->Vertices[k].z, surface->GridCoords[k].z);
    }
    twirl->CurrentValues[TwirlAngle] = 360;
    twirl->CurrentValues[TwirlFalloff] = 0;
    twirl->CurrentValues[TwirlX] = 0.3;
    Frame();
    for (std::size_t k = 0; k < surface->Vertices.size(); ++k) {
        EXPECT_NEAR(surface->Vertices[k].x, surface->GridCoords[k].x, 5e-6);
        EXPECT_NEAR(surface->Vertices[k].z, surface->GridCoords[k].z, 5e-6);
    }
}

// Y Position is carried but not used; heights ride along with their vertex.
TEST_F(TwirlTest, HeightsAndYPositionChangeNothingOfTheTurn) {
    surface->RemoveEffect(twirl);
    Add<BulgeEffect>();
    surface->AddEffect(twirl);
    Frame();
    const std::vector<GridVector> turned = Vertices();
    EXPECT_FLOAT_EQ(VertexAt(0.5, 0).y, 0.5f);
    EXPECT_NEAR(VertexAt(0.5, 0).x, 0.5 * std::sqrt(0.5), 1e-6);
    twirl->CurrentValues[TwirlY] = -2;
    Frame();
    EXPECT_TRUE(SameVertices(Vertices(), turned));
}

// A strongly negative Rate of Falloff: the turn angle 2^(2000 d) pi overflows
// beyond d = 0.512 (the grid has none between 0.5 and 0.515), and those vertices keep their
// incoming place; nearer the centre the vertices still turn about it.
TEST_F(TwirlTest, WhereTheTurnAngleOverflowsTheVertexKeepsItsPlace) {
    twirl->CurrentValues[TwirlFalloff] = -2000;
    Frame();
    ExpectFiniteGrid();
    for (std::size_t k = 0; k < surface->Vertices.size(); ++k) {
        const GridCoord flat = surface->GridCoords[k];
        const double d = std::hypot(flat.x, flat.z);
        const GridVector& v = surface->Vertices[k];
        if (d > 0.51) {
            ASSERT_EQ(v.x, flat.x) << "vertex " << k;
            ASSERT_EQ(v.z, flat.z) << "vertex " << k;
        } else {
            ASSERT_NEAR(std::hypot(v.x, v.z), d, 1e-6) << "vertex " << k;
        }
    }
    // Away from the origin as well, with the centre moved.
    twirl->CurrentValues[TwirlX] = 0.5;
    Frame();
    ExpectFiniteGrid();
    EXPECT_EQ(VertexAt(-1, -1).x, -1.0f);
    EXPECT_EQ(VertexAt(-1, -1).z, -1.0f);
}

} // namespace
} // namespace effecttest
