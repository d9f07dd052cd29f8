/*
 * Checks the pass that turns a surface's flat grid into heights and normals, and the lists of
 * effects and modifiers behind it. DeformSurface runs the effects in list order: each steps its
 * transition, copies its values into WorkingValues, lets its modifiers change that copy and then
 * combines the result with the vertices. Effects and modifiers made with new belong to the object
 * they are added to, and surfaces made with new belong to SurfaceList. Transition progress and the
 * surface list are shared by the whole scene, so the fixture resets them after each test.
 */
#include "SceneTestObjects.h"

#include "scene/FrameClock.h"
#include "scene/SceneState.h"
#include "scene/Surface.h"

#include <gtest/gtest.h>

#include "platform/Window.h"

#include <cmath>
#include <string>
#include <thread>
#include <vector>

namespace {

class SurfaceTest : public testing::Test {
  protected:
    void TearDown() override { ResetSceneState(); }

    // The cast isn't checked at run time, so this works only for surfaces whose effects are all
    // ConstantEffect objects.
    static std::vector<ConstantEffect*> EffectsOf(const Surface& surface) {
        std::vector<ConstantEffect*> effects;
        for (Effect* e = surface.Effects; e; e = e->Next)
            effects.push_back(static_cast<ConstantEffect*>(e));
        return effects;
    }
};

TEST_F(SurfaceTest, NewSurfaceHasTheDefaultsAndAFlatSeventeenSquareGridAfterItsFirstPass) {
    auto* surface = new Surface;
    EXPECT_EQ(surface->CurrentValues, (std::vector<double>{0, 0, 0, 30, 0, 0, 0}));
    EXPECT_EQ(surface->PageTemplateId, 104);
    // A new surface has no grid yet. The requested detail level takes effect in DeformSurface,
    // which also fills Vertices.
    EXPECT_EQ(surface->DetailLevel, 0);
    EXPECT_TRUE(surface->Vertices.empty());

    surface->DeformSurface();
    ASSERT_EQ(surface->DetailLevel, 16);
    ASSERT_EQ(surface->Vertices.size(), 289u);
    for (int j = 0; j <= 16; ++j) {
        for (int i = 0; i <= 16; ++i) {
            // Vertices are stored row by row, 17 to a row, with x changing fastest. The step is 2
            // / 16 = 0.125, so i = 0 gives -1, i = 8 gives 0 and i = 16 gives 1.
            const GridVector& v = surface->Vertices[static_cast<std::size_t>(i + 17 * j)];
            EXPECT_FLOAT_EQ(v.x, -1.0f + 0.125f * static_cast<float>(i));
            EXPECT_FLOAT_EQ(v.z, -1.0f + 0.125f * static_cast<float>(j));
            EXPECT_EQ(v.y, 0.0f);
        }
    }
}

// A flat grid gets normals along +y of length (2 / N)^2 per term: four terms
// inside, two on an edge, one in a corner.
TEST_F(SurfaceTest, FlatNormalsCountTheirTermsForSixteenAndOne) {
    for (std::uint16_t n : {16, 1}) {
        Surface surface;
        surface.RequestedDetailLevel = n;
        surface.DeformSurface();
        ASSERT_EQ(surface.Normals.size(), static_cast<std::size_t>((n + 1) * (n + 1)));
        // For n = 16 a term is 0.125 * 0.125 = 0.015625, so an inner normal has length 0.0625. For
        // n = 1 a term is 4 and all the vertices are corners. The normals are therefore not of
        // unit length.
        const float term = (2.0f / n) * (2.0f / n);
        for (int j = 0; j <= n; ++j) {
            for (int i = 0; i <= n; ++i) {
                // Each axis counts 2 where the vertex has neighbours on both sides and 1 at the
                // border, so the product is 4, 2 or 1.
                const int terms = (i > 0 && i < n ? 2 : 1) * (j > 0 && j < n ? 2 : 1);
                const GridVector& normal =
                    surface.Normals[static_cast<std::size_t>(i + (n + 1) * j)];
                EXPECT_EQ(normal.x, 0.0f);
                EXPECT_EQ(normal.z, 0.0f);
                EXPECT_FLOAT_EQ(normal.y, terms * term) << "N " << n << " at " << i << ", " << j;
            }
        }
    }
}

TEST_F(SurfaceTest, DetailOneGivesTheFourCornersWithNormalsOfLengthFour) {
    Surface surface;
    surface.RequestedDetailLevel = 1;
    surface.DeformSurface();
    ASSERT_EQ(surface.Vertices.size(), 4u);
    // Listed in storage order, index i + 2 * j: x changes first, then z.
    const float corners[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(surface.Vertices[k].x, corners[k][0]);
        EXPECT_EQ(surface.Vertices[k].z, corners[k][1]);
        EXPECT_EQ(surface.Normals[k].y, 4.0f);
    }
}

// A tilted plane y = x: every inner normal points along (-1, 1, 0) scaled,
// which catches a swapped cross product or sign.
TEST_F(SurfaceTest, NormalsOfASlopePointAwayFromTheRise) {
    class Slope : public ConstantEffect {
      public:
        Slope() : ConstantEffect(MethodAddition, 0) {}
        int Apply(Surface& s) override {
            // The base class's part runs first, as in ConstantEffect. The heights are then set
            // directly, so the method given to the constructor plays no role.
            Effect::Apply(s);
            for (GridVector& v : s.Vertices)
                v.y = v.x;
            return 1;
        }
    };
    Surface surface;
    surface.RequestedDetailLevel = 4;
    surface.AddEffect(new Slope);
    surface.DeformSurface();
    // Column 2 of row 2 with 5 vertices to a row is index 12, the centre of the grid, which has
    // neighbours on all four sides.
    const GridVector& inner = surface.Normals[2 + 5 * 2];
    EXPECT_FLOAT_EQ(inner.x, -inner.y);
    // The ratio above also fits a normal that points straight the other way, so the sign of y has
    // to be checked as well.
    EXPECT_GT(inner.y, 0.0f);
    EXPECT_EQ(inner.z, 0.0f);
}

TEST_F(SurfaceTest, MethodsCombineAsTheTableSays) {
    struct Case {
        std::uint8_t Method;
        float Height;
        float Value;
        float Expected;
    } cases[] = {
        {MethodAddition, 0.2f, 0.5f, 0.7f}, {MethodMultiplication, 0.2f, 0.5f, 0.1f},
        {MethodMaximum, 0.2f, 0.5f, 0.5f},  {MethodMaximum, 0.7f, 0.5f, 0.7f},
        {MethodMinimum, 0.2f, 0.5f, 0.2f},  {MethodMinimum, 0.7f, 0.5f, 0.5f},
        {MethodDisabled, 0.2f, 0.5f, 0.2f},
    };
    // Maximum and minimum each appear twice so that the old height wins once and the value wins
    // once. Disabled returns the height whatever the value.
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(CombineHeight(c.Method, c.Height, c.Value), c.Expected)
            << SurfaceMethodNames[c.Method];

    // An effect's value is a double: the new height is the exact sum rounded
    // once to a float, not the sum of the value already rounded. Here the
    // value rounded first would give a tie that falls back to 1.
    const double justAboveHalfStep = std::ldexp(1.0, -24) + std::ldexp(1.0, -50);
    // Floats just above 1 lie 2^-23 apart, so the exact sum is 2^-50 past the midpoint and rounds
    // up. A float can't hold 2^-24 + 2^-50, so rounding the value first would lose the small part
    // that decides this.
    EXPECT_EQ(CombineHeight(MethodAddition, 1.0f, justAboveHalfStep), 1.0f + std::ldexp(1.0f, -23));
}

// The pass starts from a flat grid every frame and runs the effects in list
// order: Multiplication then Addition gives b, the other order a * b.
TEST_F(SurfaceTest, EffectOrderDecidesTheHeightAndNothingCarriesOverBetweenFrames) {
    const double a = 3.0;
    const double b = 0.5;
    Surface first;
    first.AddEffect(new ConstantEffect(MethodMultiplication, a));
    first.AddEffect(new ConstantEffect(MethodAddition, b));
    Surface second;
    second.AddEffect(new ConstantEffect(MethodAddition, b));
    second.AddEffect(new ConstantEffect(MethodMultiplication, a));
    // On a flat grid first gives 0 * 3 + 0.5 = 0.5 and second gives (0 + 0.5) * 3 = 1.5. If
    // heights carried over, first would already reach 0.5 * 3 + 0.5 = 2 in its second frame, which
    // is why several frames run.
    for (int frame = 0; frame < 3; ++frame) {
        first.DeformSurface();
        second.DeformSurface();
    }
    for (const GridVector& v : first.Vertices)
        EXPECT_FLOAT_EQ(v.y, 0.5f);
    for (const GridVector& v : second.Vertices)
        EXPECT_FLOAT_EQ(v.y, 1.5f);
}

TEST_F(SurfaceTest, DisabledEffectLeavesTheVerticesButItsModifiersStillRun) {
    Surface surface;
    auto* lift = new ConstantEffect(MethodAddition, 0.25);
    auto* disabled = new ConstantEffect(MethodDisabled, 9);
    std::vector<int> log;
    disabled->AddModifier(new AddingModifier(0, 1.0, &log, 1));
    surface.AddEffect(lift);
    surface.AddEffect(disabled);
    surface.DeformSurface();
    // The height is that of lift alone; neither the 9 of the disabled effect nor its modified 10
    // may show.
    for (const GridVector& v : surface.Vertices)
        EXPECT_FLOAT_EQ(v.y, 0.25f);
    EXPECT_EQ(log, std::vector<int>{1});
    // The modifier adds 1 to the working copy, giving 10, while the stored value stays 9.
    EXPECT_EQ(disabled->WorkingValues[0], 10.0);
    EXPECT_EQ(disabled->CurrentValues[0], 9.0);
}

TEST_F(SurfaceTest, ModifiersRunInTheOrderAddedAndAddUpOnTheSameParameter) {
    Surface surface;
    auto* effect = new ConstantEffect(MethodAddition, 0.0);
    std::vector<int> log;
    // The amounts are 0.125, 0.25, 0.375 and 0.5, which add up to 1.25.
    for (int id = 1; id <= 4; ++id)
        effect->AddModifier(new AddingModifier(0, 0.125 * id, &log, id));
    surface.AddEffect(effect);
    for (int frame = 0; frame < 2; ++frame)
        surface.DeformSurface();
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3, 4, 1, 2, 3, 4}));
    // Still 1.25 after two frames, not 2.5, because the working copy is made anew from
    // CurrentValues in each pass.
    EXPECT_DOUBLE_EQ(effect->WorkingValues[0], 1.25);
    EXPECT_FLOAT_EQ(surface.Vertices[0].y, 1.25f);
}

TEST_F(SurfaceTest, MovingEffectsAtTheEndsChangesNothing) {
    Surface surface;
    auto* e1 = new ConstantEffect(MethodAddition, 1);
    auto* e2 = new ConstantEffect(MethodAddition, 2);
    auto* e3 = new ConstantEffect(MethodAddition, 3);
    // Not in the surface's list. Moving or removing it must return 0 and leave it alone, as it
    // lives on the stack and must not be deleted by the surface.
    ConstantEffect stray(MethodAddition, 4);
    EXPECT_EQ(surface.MoveEffectUp(e1), 0); // empty list
    surface.AddEffect(e1);
    surface.AddEffect(e2);
    surface.AddEffect(e3);

    EXPECT_EQ(surface.MoveEffectUp(e1), 0);
    EXPECT_EQ(surface.MoveEffectDown(e3), 0);
    EXPECT_EQ(surface.MoveEffectUp(nullptr), 0);
    EXPECT_EQ(surface.MoveEffectDown(&stray), 0);
    EXPECT_EQ(surface.MoveEffectUp(&stray), 0);
    // None of the refused moves may have changed the order, wrapped an effect round to the other
    // end or linked stray in.
    EXPECT_EQ(EffectsOf(surface), (std::vector<ConstantEffect*>{e1, e2, e3}));

    EXPECT_EQ(surface.MoveEffectUp(e2), 1);
    EXPECT_EQ(EffectsOf(surface), (std::vector<ConstantEffect*>{e2, e1, e3}));
    EXPECT_EQ(surface.MoveEffectDown(e1), 1);
    EXPECT_EQ(EffectsOf(surface), (std::vector<ConstantEffect*>{e2, e3, e1}));
    EXPECT_EQ(surface.RemoveEffect(&stray), 0);
}

TEST_F(SurfaceTest, LookupsFindTheOwnersAndNothingForOtherKinds) {
    auto* surface = new Surface;
    auto* other = new Surface;
    auto* effect = new ConstantEffect(MethodAddition, 1);
    auto* modifier = new AddingModifier(0, 1);
    ConstantEffect loose(MethodAddition, 1);
    other->AddEffect(effect);
    effect->AddModifier(modifier);

    // The effect hangs under the second surface, so the lookup has to go on past the first, which
    // has no effects.
    EXPECT_EQ(SurfaceOfEffect(effect), other);
    EXPECT_EQ(SurfaceOfEffect(&loose), nullptr);
    EXPECT_EQ(SurfaceOfEffect(nullptr), nullptr);
    EXPECT_EQ(EffectOfModifier(modifier), effect);
    // The lookups take objects of other kinds too and answer null, so a caller can try one without
    // knowing the kind beforehand.
    EXPECT_EQ(EffectOfModifier(effect), nullptr);
    EXPECT_EQ(EffectOfModifier(surface), nullptr);
    EXPECT_EQ(SurfaceOfEffect(modifier), nullptr);

    EXPECT_EQ(effect->RemoveModifier(modifier), 1);
    EXPECT_EQ(effect->RemoveModifier(modifier), 0);
    EXPECT_EQ(EffectOfModifier(modifier), nullptr);
    // Once removed, the modifier no longer belongs to the effect, so the test has to delete it.
    // Deleting through the base class relies on ParameterSet having a virtual destructor.
    delete static_cast<ParameterSet*>(modifier);
}

TEST_F(SurfaceTest, DeletingASurfaceTakesItsEffectsAndKeepsTheOthersInOrder) {
    auto* a = new Surface;
    auto* b = new Surface;
    auto* c = new Surface;
    auto* effect = new ConstantEffect(MethodAddition, 1);
    effect->AddModifier(new AddingModifier(0, 1));
    b->AddEffect(effect);
    // The surface in the middle goes, so a must be linked straight to c. The delete goes through
    // the base pointer and must still run Surface's own clean-up.
    delete static_cast<ParameterSet*>(b);
    EXPECT_EQ(SurfaceList, a);
    EXPECT_EQ(a->Next, c);
    EXPECT_EQ(c->Next, nullptr);
}

TEST_F(SurfaceTest, PresetOperationsReachEveryEffectAndModifier) {
    Surface surface;
    auto* effect = new ConstantEffect(MethodAddition, 1);
    auto* modifier = new AddingModifier(0, 2);
    effect->AddModifier(modifier);
    surface.AddEffect(effect);

    surface.StorePreset(5);
    EXPECT_NE(surface.FindPreset(5), nullptr);
    EXPECT_NE(effect->FindPreset(5), nullptr);
    EXPECT_NE(modifier->FindPreset(5), nullptr);

    // Moves the three away from their stored 0, 1 and 2, so that the targets below can only have
    // come from the snapshots.
    surface.CurrentValues[0] = 4;
    effect->CurrentValues[0] = 4;
    modifier->CurrentValues[0] = 4;
    EXPECT_EQ(surface.BeginTransition(5), 1);
    EXPECT_EQ(surface.ToValues[0], 0);
    EXPECT_EQ(effect->ToValues[0], 1);
    EXPECT_EQ(modifier->ToValues[0], 2);

    surface.DeletePreset(5);
    EXPECT_EQ(surface.FindPreset(5), nullptr);
    EXPECT_EQ(effect->FindPreset(5), nullptr);
    EXPECT_EQ(modifier->FindPreset(5), nullptr);
}

// Effects step their own transition at the start of their work, before the
// working copy is made; the surface steps its own later, when it is drawn.
TEST_F(SurfaceTest, EffectsStepTheirTransitionInThePass) {
    Surface surface;
    auto* effect = new ConstantEffect(MethodAddition, 0);
    surface.AddEffect(effect);
    effect->CurrentValues[0] = 2;
    surface.StorePreset(1);
    effect->CurrentValues[0] = 0;
    surface.BeginTransition(1);
    TransitionActive = true;
    // The effect goes from 0 to its stored 2, so halfway it holds 1. The height is 1 in the same
    // pass, which it couldn't be if the working copy were made before the step.
    TransitionProgress = 0.5;
    surface.DeformSurface();
    EXPECT_DOUBLE_EQ(effect->CurrentValues[0], 1.0);
    EXPECT_FLOAT_EQ(surface.Vertices[0].y, 1.0f);
}

TEST_F(SurfaceTest, DetailLevelsAreFollowedAtTheNextPassAndCapped) {
    Surface surface;
    // Level 0 leaves (0 + 1)^2 = 1 vertex. A plain 2 / N has no finite value here, hence the check
    // on the coordinates.
    surface.RequestedDetailLevel = 0;
    surface.DeformSurface();
    EXPECT_EQ(surface.DetailLevel, 0);
    EXPECT_EQ(surface.Vertices.size(), 1u);
    EXPECT_TRUE(std::isfinite(surface.GridCoords[0].x));

    // The request stays as it was given and only the level in use is capped. At the cap of 1024
    // there are 1025 vertices to a row, and the last must still land on exactly 1.
    surface.RequestedDetailLevel = 65535;
    surface.DeformSurface();
    EXPECT_EQ(surface.RequestedDetailLevel, 65535);
    EXPECT_EQ(surface.DetailLevel, MaxGridDetailLevel);
    EXPECT_EQ(surface.Vertices.size(), 1025u * 1025u);
    EXPECT_EQ(surface.Vertices.back().x, 1.0f);

    // The grid has to shrink as well as grow: 3 * 3 = 9 vertices, with none left from the large
    // one.
    surface.RequestedDetailLevel = 2;
    surface.DeformSurface();
    EXPECT_EQ(surface.Vertices.size(), 9u);
}

} // namespace

namespace {

// The scene belongs to the UI thread: a device thread that changed it would
// race the frame. Such a call stops the program and says what was called.
TEST(SceneThreads, ChangingTheSceneFromAnotherThreadStopsWithAMessage) {
    // In this style the child process starts the test program afresh instead of going on from a
    // fork, which suits a test that uses threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* Says;
        void (*Call)(Surface&);
    };
    // The new surface has no effects, so the move gets a null pointer. The thread check must
    // therefore come before the early return of 0 for an effect that isn't found.
    const Case cases[] = {
        {"creating a surface", [](Surface&) { new Surface; }},
        {"moving an effect", [](Surface& s) { s.MoveEffectUp(s.Effects); }},
        {"storing a preset", [](Surface& s) { s.StorePreset(3); }},
        {"deforming a surface", [](Surface& s) { s.DeformSurface(); }},
    };
    for (const Case& c : cases) {
        // The block runs in a child process, so its platform, surface and thread don't touch this
        // one. If the call from the second thread simply returned, the child wouldn't die and the
        // expectation would fail.
        EXPECT_DEATH(
            {
                ASSERT_TRUE(platform::InitializePlatform());
                auto* surface = new Surface; // owned by SurfaceList
                std::thread([&] { c.Call(*surface); }).join();
            },
            std::string(c.Says) + ".* belongs to the UI thread")
            << c.Says;
    }
}

} // namespace
