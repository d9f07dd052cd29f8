// The Orbit modifier's path around its point, and modifiers applied in the
// effect's order, each on what the ones before left.
#include "modifiers/MoveModifier.h"
#include "modifiers/OrbitModifier.h"

#include "ModifierHarness.h"
#include "scene/Surface.h"

#include <cmath>

namespace modifiertest {
namespace {

class OrbitTest : public ModifierTest {};

TEST_F(OrbitTest, NamesItsParametersAndStartsAtItsDefaults) {
    OrbitModifier orbit;
    EXPECT_STREQ(orbit.ParameterName(255), "Orbit");
    const char* names[] = {"X Position", "Y Position", "Z Position", "S Position"};
    for (int i = 0; i < 4; ++i)
        EXPECT_STREQ(orbit.ParameterName(static_cast<std::uint8_t>(i)), names[i]);
    EXPECT_EQ(orbit.ParameterName(4), nullptr);
    EXPECT_EQ(orbit.CurrentValues, (std::vector<double>{0, 0, 0, 0.25}));
    EXPECT_EQ(orbit.PageTemplateId, 109);
}

// The effect's X and Z after some seconds, run as frames of a quarter second.
TEST_F(OrbitTest, CirclesItsEffectAroundTheOffsetFromItsPoint) {
    struct Case {
        const char* Name;
        double EffectX, EffectZ;
        double OrbitX, OrbitZ, Speed;
        double Seconds;
        double ExpectedX, ExpectedZ;
    };
    const Case cases[] = {
        {"at the start: P + (P.x - X, 0)", 0.5, 0.5, 0, 0, 0.25, 0, 1.0, 0.5},
        {"a quarter turn later: P + (0, P.z - Z)", 0.5, 0.5, 0, 0, 0.25, 1, 0.5, 1.0},
        {"half a turn", 0.5, 0.5, 0, 0, 0.25, 2, 0.0, 0.5},
        {"three quarters", 0.5, 0.5, 0, 0, 0.25, 3, 0.5, 0.0},
        {"once round in 4 seconds", 0.5, 0.5, 0, 0, 0.25, 4, 1.0, 0.5},
        {"speed -0.25 turns the other way", 0.5, 0.5, 0, 0, -0.25, 1, 0.5, 0.0},
        {"an effect on the point does not move", 0, 0, 0, 0, 0.25, 1, 0, 0},
        {"X 0.5, Z 0 swings along X only", 0.5, 0, 0, 0, 0.25, 2, 0.0, 0},
        {"the offsets from the Orbit's own point", 0.5, 0.5, 0.25, 0.75, 0.25, 1, 0.5, 0.25},
        {"and half a turn from it", 0.5, 0.5, 0.25, 0.75, 0.25, 2, 0.25, 0.5},
        {"speed 0 holds the offset of the angle", 0.5, 0.5, 0, 0, 0, 3, 1.0, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        OrbitModifier orbit;
        orbit.CurrentValues = {c.OrbitX, 0.3, c.OrbitZ, c.Speed};
        effect.Set({c.EffectX, -0.5, c.EffectZ});
        std::vector<double> added = Frame(orbit, 0);
        for (int frame = 0; frame < c.Seconds * 4; ++frame)
            added = Frame(orbit, 0.25);
        // 6.283184 is short of 2 pi, which leaves the cosine at a quarter
        // turn at 3e-7 rather than 0.
        EXPECT_NEAR(c.EffectX + added[0], c.ExpectedX, 2e-6);
        EXPECT_NEAR(c.EffectZ + added[2], c.ExpectedZ, 2e-6);
        EXPECT_EQ(added[1], 0) << "Y is not driven";
    }
}

// Surface, one effect, modifiers in list order (the effect base runs them).
class ModifierOrderTest : public ModifierTest {
  protected:
    void SetUp() override {
        surface = new Surface; // owned by SurfaceList
        target = new ConstantEffect(MethodAddition, 0);
        surface->AddEffect(target);
        target->CurrentValues = {0.5, 0, 0.5};
    }
    template <typename Kind> Kind* Add() {
        auto* modifier = new Kind; // owned by the effect
        target->AddModifier(modifier);
        return modifier;
    }
    void Frame(double seconds) {
        FrameSeconds = seconds;
        surface->DeformSurface();
    }
    // Move adding a constant 0.25 to X.
    MoveModifier* AddConstantMove() {
        MoveModifier* move = Add<MoveModifier>();
        move->CurrentValues = {0.25, 0.25, 0};
        move->TargetParameter = 0;
        return move;
    }

    Surface* surface = nullptr;
    ConstantEffect* target = nullptr;
};

TEST_F(ModifierOrderTest, TwoOrbitsComposeTheSecondOnTheFirstsPosition) {
    Add<OrbitModifier>();
    Add<OrbitModifier>();
    Frame(1.0); // a quarter turn each: X 0.5 + 0.5 cos, Z 0.5 + 0.5 sin
    EXPECT_NEAR(target->WorkingValues[0], 0.5, 2e-6);
    EXPECT_NEAR(target->WorkingValues[2], 2.0, 2e-6);
    EXPECT_EQ(target->CurrentValues, (std::vector<double>{0.5, 0, 0.5})) << "never stored";
}

TEST_F(ModifierOrderTest, EachModifierWorksOnWhatTheOnesBeforeLeft) {
    // Move first: the Orbit sees X 0.75 and doubles its offset from 0.
    AddConstantMove();
    Add<OrbitModifier>();
    Frame(0);
    EXPECT_DOUBLE_EQ(target->WorkingValues[0], 1.5);

    // The other way round: the Orbit's 1.0, then the Move's 0.25 on top.
    while (Modifier* m = target->Modifiers) {
        target->RemoveModifier(m);
        delete static_cast<ParameterSet*>(m);
    }
    Add<OrbitModifier>();
    AddConstantMove();
    Frame(0);
    EXPECT_DOUBLE_EQ(target->WorkingValues[0], 1.25);
}

TEST_F(ModifierOrderTest, TwoMovesOnOneParameterAddBoth) {
    AddConstantMove();
    AddConstantMove()->CurrentValues = {1, 1, 0};
    Frame(0.1);
    EXPECT_DOUBLE_EQ(target->WorkingValues[0], 0.5 + 0.25 + 1);
    // Each frame starts again from the stored value.
    Frame(0.1);
    EXPECT_DOUBLE_EQ(target->WorkingValues[0], 1.75);
}

} // namespace
} // namespace modifiertest
