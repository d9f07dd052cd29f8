// The deformation kernels against the plain formulas: within 1e-9 of the
// magnitude of the terms before rounding, on every kernel set this processor
// runs, and the grids of both deformation paths equal to an ulp.
#include "effects/BulgeEffect.h"
#include "effects/BulgeFormula.h"
#include "effects/RippleEffect.h"
#include "effects/RippleFormula.h"
#include "effects/SineCurveEffect.h"
#include "effects/SineCurveFormula.h"
#include "effects/SphereEffect.h"
#include "effects/SphereFormula.h"
#include "effects/TwirlEffect.h"
#include "effects/TwirlFormula.h"
#include "scene/DeformationPath.h"
#include "scene/GridKernels.h"

#include "EffectSurface.h"
#include "SwellEffect.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace effecttest {
namespace {

// Holds the kernels to the scalar formulas at two levels. KernelSetTest calls the kernels directly
// on sampled vertices, once for each available set, and scales the tolerance by the size of the
// terms that went into a result. DeformationPathTest builds effects on a surface, deforms it on
// the plain path and then on the kernel path, and compares the stored floats. The path and the
// kernel set in use are global state, so that fixture puts both back after each test. A kernel
// that refuses a run returns false, and its output is then left unread.
constexpr double Bound = 1e-9;

// Either both are NaN, or they differ by at most Bound times the scale.
::testing::AssertionResult WithinBound(double kernel, double plain, double scale) {
    // NaN compares false with everything, so the pair has to be accepted before the subtraction.
    // When only one side is NaN, the comparison below is false and the check fails.
    if (std::isnan(kernel) && std::isnan(plain))
        return ::testing::AssertionSuccess();
    // The scale makes the bound relative to the terms: an amplitude of 0.3 allows 3e-10. A scale
    // of zero demands exact equality.
    if (std::abs(kernel - plain) <= Bound * scale)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "kernel " << kernel << ", plain " << plain << ", apart " << std::abs(kernel - plain)
           << " > " << Bound << " * " << scale;
}

// Vertices the way effects meet them: a grid, moved about in x and z as a
// Twirl or a Sphere leaves it, with heights from earlier effects, and some
// far off the surface.
std::vector<GridVector> SampleVertices() {
    // The constant seed gives the same sample on each run with one standard library. The
    // distributions' mapping is left to the library, so another library may yield other vertices.
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> near(-1.2f, 1.2f);
    std::uniform_real_distribution<float> far(-40.0f, 40.0f);
    std::vector<GridVector> vertices;
    // These are 21 x 21 vertices from -1 to 1 in steps of 0.1, at height zero. With i and j both
    // 10 the vertex is exactly (0, 0), which puts a distance of zero from the centre into the
    // sample.
    for (int j = 0; j <= 20; ++j)
        for (int i = 0; i <= 20; ++i)
            vertices.push_back({i / 10.0f - 1, 0, j / 10.0f - 1});
    // Together with the 441 grid vertices and the 100 far ones, these make 1241.
    for (int k = 0; k < 700; ++k)
        vertices.push_back({near(random), near(random), near(random)});
    for (int k = 0; k < 100; ++k)
        vertices.push_back({far(random), far(random), far(random)});
    return vertices;
}

// Runs kernel over the vertices in runs of at most GridKernelChunk.
template <typename Kernel> void InRuns(const std::vector<GridVector>& vertices, Kernel&& kernel) {
    // The last run is shorter unless the count divides evenly, so kernels also meet a partial run.
    // The callback gets the run's first vertex, its length and its offset in the whole sample. An
    // ASSERT inside the callback leaves only that call, and the following runs still go ahead.
    for (std::size_t start = 0; start < vertices.size(); start += GridKernelChunk)
        kernel(vertices.data() + start, std::min(GridKernelChunk, vertices.size() - start), start);
}

class KernelSetTest : public ::testing::Test {
  protected:
    // Each kernel set this processor runs, in turn.
    void ForEachSet(const std::function<void(const GridKernelSet&)>& test) {
        // The trace adds the set's name to a failure message. A fatal assertion in the test's
        // lambda ends the work for that set only, and the loop goes on to the next.
        for (int k = 0; k < AvailableGridKernelCount(); ++k) {
            const GridKernelSet& set = AvailableGridKernels(k);
            SCOPED_TRACE(set.Name);
            test(set);
        }
    }
    // GoogleTest builds a new fixture for each test and the seed is constant, so the tests here
    // share the same sample without depending on their order.
    std::vector<GridVector> vertices = SampleVertices();
};

TEST_F(KernelSetTest, TheBestSetIsActiveAndTheBaselineIsAlwaysThere) {
    // This has to be fatal, because the lines below index the first and the last set.
    ASSERT_GE(AvailableGridKernelCount(), 1);
    EXPECT_STREQ(AvailableGridKernels(0).Name, "baseline");
    // Addresses are compared, so the active set must be the listed object itself and not an equal
    // copy. The sets are ordered with the preferred one last. A test that switches sets must
    // restore the last one, or this fails when it runs afterwards.
    EXPECT_EQ(&ActiveGridKernels(), &AvailableGridKernels(AvailableGridKernelCount() - 1));
}

// Each effect's kernel follows the active set with the shared ones: no set
// runs another's code.
TEST_F(KernelSetTest, EachEffectTakesItsKernelOfTheSet) {
    // Takes a function that picks one effect's kernel out of a set, collects the pointers over the
    // sets, and fails at the first one already seen. With a single set it is trivially true.
    auto distinct = [](auto kernelOf) {
        std::vector<decltype(kernelOf(AvailableGridKernels(0)))> seen;
        for (int k = 0; k < AvailableGridKernelCount(); ++k) {
            const auto kernel = kernelOf(AvailableGridKernels(k));
            if (std::find(seen.begin(), seen.end(), kernel) != seen.end())
                return false;
            seen.push_back(kernel);
        }
        return true;
    };
    EXPECT_TRUE(distinct(SineCurveHeightsOf)) << "Sine Curve";
    EXPECT_TRUE(distinct(SineCurveRowHeightsOf)) << "Sine Curve rows";
    EXPECT_TRUE(distinct(RippleHeightsOf)) << "Ripple";
    EXPECT_TRUE(distinct(BulgeHeightsOf)) << "Bulge";
    EXPECT_TRUE(distinct(SpherePlacesOf)) << "Sphere";
    EXPECT_TRUE(distinct(TwirlPlacesOf)) << "Twirl";
}

TEST_F(KernelSetTest, SinesAndCosinesUpToTheLimit) {
    std::vector<double> arguments;
    // A step of 0.0137 gives roughly 8760 arguments that do not line up with the quadrants.
    for (double x = -60; x <= 60; x += 0.0137)
        arguments.push_back(x);
    // Around the quadrant boundaries, far out, and not a number.
    for (double k : {1.0, 2.0, 3.0, 4.0, -1.0, -2.0, 1001.0, 63661.0})
        for (double e : {-1e-9, 0.0, 1e-9})
            arguments.push_back(k * 1.5707963267948966 + e);
    // The limit itself still has to be computed, as the assertion on SinCos below covers the whole
    // list. A NaN must not count as past the limit either: the kernel accepts it and returns NaN,
    // which WithinBound takes as agreement. The largest boundary above, 63661 quarter turns, is
    // about 99998.5.
    for (double x :
         {0.0, -0.0, 9.9e4, -GridKernelArgumentLimit, std::numeric_limits<double>::quiet_NaN()})
        arguments.push_back(x);
    ForEachSet([&](const GridKernelSet& set) {
        std::vector<double> sines(arguments.size());
        std::vector<double> cosines(arguments.size());
        ASSERT_TRUE(set.SinCos(arguments.data(), arguments.size(), sines.data(), cosines.data()));
        for (std::size_t i = 0; i < arguments.size(); ++i) {
            // Sine and cosine never exceed 1, so the scale is 1 and the bound is an absolute 1e-9,
            // also near their zeros where a relative bound would be far too strict.
            EXPECT_TRUE(WithinBound(sines[i], std::sin(arguments[i]), 1)) << arguments[i];
            EXPECT_TRUE(WithinBound(cosines[i], std::cos(arguments[i]), 1)) << arguments[i];
        }
        // One argument past the limit hands the run to the library.
        for (double beyond : {1.0000001e5, -3e15, std::numeric_limits<double>::infinity()}) {
            // The large argument sits between two ordinary ones, so the refusal has to cover the
            // run as a whole. The outputs are not looked at after it.
            double run[3] = {0.5, beyond, -0.5};
            double s[3], c[3];
            EXPECT_FALSE(set.SinCos(run, 3, s, c)) << beyond;
        }
    });
}

TEST_F(KernelSetTest, SineCurveAndRippleHeights) {
    struct Case {
        const char* Name;
        SineCurveWave Wave;
        RippleRings Rings;
        // Some runs need the plain formulas.
        bool Beyond;
    };
    // One case feeds both kernels. Where Beyond is set, each run has to be refused by both, so a
    // new case of that sort needs values that push each run of the sample past the limit.
    const Case cases[] = {
        {"defaults", {0, 0.5, 0, 1.5, 1, 0, 0.3}, {0, 0.5, 0, 1.5, 1, 0.3}, false},
        {"turned and off centre",
         {0.3, -2, -0.7, 0.2, std::cos(1.1), std::sin(1.1), 0.9},
         {0.3, -2, -0.7, 0.2, 0.4, -3.5},
         false},
        {"a phase run far", {0, 1, 0, 1.5, 0.6, 0.8, -8000}, {0, 1, 0, 1.5, 2, 9000}, false},
        {"a short wavelength", {0, 1, 0, 1e-2, 0.6, 0.8, 0}, {0, 1, 0, 1e-2, 0, 0}, false},
        {"a negative falloff", {0, 3, 0, 0.7, 0, 1, 0.5}, {0, 3, 0, 0.7, -1.3, 0.5}, false},
        {"beyond the limit", {0, 1, 0, 1e-9, 0.6, 0.8, 0}, {0, 1, 0, 1, 1, 4e7}, true},
    };
    ForEachSet([&](const GridKernelSet& set) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.Name);
            InRuns(vertices, [&](const GridVector* run, std::size_t count, std::size_t) {
                double sines[GridKernelChunk];
                double ripples[GridKernelChunk];
                // The accessor picks the kernel out of the set under test, not the active set, so
                // no global state has to change here.
                const bool sinesComputed = SineCurveHeightsOf(set)(run, count, c.Wave, sines);
                const bool ripplesComputed = RippleHeightsOf(set)(run, count, c.Rings, ripples);
                ASSERT_EQ(sinesComputed, !c.Beyond);
                ASSERT_EQ(ripplesComputed, !c.Beyond);
                // A refused run has no heights to compare, hence the second condition.
                for (std::size_t i = 0; i < count && !c.Beyond; ++i) {
                    const double x = run[i].x, z = run[i].z;
                    // The amplitude is the scale instead of the height: near a zero of the sine
                    // the height vanishes, but the rounding error still has the amplitude's size.
                    ASSERT_TRUE(WithinBound(sines[i], SineCurveHeightAt(c.Wave, x, z),
                                            std::abs(c.Wave.Amplitude)));
                    // The distance is needed only for the scale. With amplitude 3 and falloff -1.3
                    // the divisor passes through zero near d = 0.769. At d = 0.7 it is 0.09, so
                    // the scale is about 33 and the tolerance about 3.3e-8.
                    const double d = std::hypot(x - c.Rings.X, z - c.Rings.Z);
                    ASSERT_TRUE(
                        WithinBound(ripples[i], RippleHeightAt(c.Rings, x, z),
                                    std::abs(c.Rings.Amplitude / (d * c.Rings.Falloff + 1))));
                }
            });
        }
    });
}

TEST_F(KernelSetTest, BulgeHeights) {
    const BulgeHump humps[] = {{0, 1, 0, 0.25}, {0.4, -3, -0.2, 1e-6}, {0, 2, 0, 0}};
    ForEachSet([&](const GridKernelSet& set) {
        for (const BulgeHump& hump : humps) {
            InRuns(vertices, [&](const GridVector* run, std::size_t count, std::size_t) {
                double heights[GridKernelChunk];
                // Unlike the wave kernels, this one is called without a result to check: there is
                // no refusal to handle.
                BulgeHeightsOf(set)(run, count, hump, heights);
                for (std::size_t i = 0; i < count; ++i) {
                    const double plain = BulgeHeightAt(hump, run[i].x, run[i].z);
                    // The bound is relative to the height itself, so where the plain height is 0
                    // the kernel must give exactly 0.
                    ASSERT_TRUE(WithinBound(heights[i], plain, std::abs(plain)));
                }
            });
        }
    });
}

TEST_F(KernelSetTest, SphereAndTwirlPlaces) {
    // The last of each goes beyond the limit in some runs.
    const SphereWrap wraps[] = {
        {0, 1, 0, 1, 180, 1}, {0.5, -0.7, 0.2, 1.7, 250, 0.4}, {0, 2, 0, 1, 1e12, 1}};
    // The cases beyond the limit are recognised below by their position, wraps[2] and turns[3].
    // Inserting or reordering entries means changing those indices too.
    const TwirlTurn turns[] = {
        {0, 0, 4, 180}, {0.3, -0.4, -0.1, -300}, {0, 0, 0, 360}, {0, 0, 1, 1e308}};
    ForEachSet([&](const GridKernelSet& set) {
        for (const SphereWrap& wrap : wraps) {
            const bool beyond = &wrap == &wraps[2];
            InRuns(vertices, [&](const GridVector* run, std::size_t count, std::size_t) {
                double xs[GridKernelChunk], ys[GridKernelChunk], zs[GridKernelChunk];
                // For the case beyond the limit each run must be refused, and for the others none
                // may be.
                ASSERT_EQ(SpherePlacesOf(set)(run, count, wrap, xs, ys, zs), !beyond);
                for (std::size_t i = 0; i < count && !beyond; ++i) {
                    const GridVector& v = run[i];
                    const GridPlace plain = SpherePlaceOf(wrap, v.x, v.y, v.z);
                    const double e = wrap.Enablement;
                    // The place blends a point on the ball, weighted by e, with the vertex's own
                    // place, weighted by 1 - e, and the scale adds the size of both parts. Radius
                    // 1, Scale 1, height 0.5 and e = 0.7 give a ball part of 0.35; with x = 1 the
                    // scale is 0.65. Scale is a divisor here, so the cases keep it nonzero.
                    const double ball = std::abs(wrap.Radius * (1 - v.y / wrap.Scale) * e);
                    ASSERT_TRUE(WithinBound(xs[i], plain.x, ball + std::abs((1 - e) * v.x)));
                    ASSERT_TRUE(WithinBound(ys[i], plain.y, ball + std::abs((1 - e) * v.y)));
                    ASSERT_TRUE(WithinBound(zs[i], plain.z, ball + std::abs((1 - e) * v.z)));
                }
            });
        }
        for (const TwirlTurn& turn : turns) {
            const bool beyond = &turn == &turns[3];
            InRuns(vertices, [&](const GridVector* run, std::size_t count, std::size_t) {
                double xs[GridKernelChunk], zs[GridKernelChunk];
                ASSERT_EQ(TwirlPlacesOf(set)(run, count, turn, xs, zs), !beyond);
                for (std::size_t i = 0; i < count && !beyond; ++i) {
                    const GridVector& v = run[i];
                    const GridPlace plain = TwirlPlaceOf(turn, v.x, v.y, v.z);
                    // The sum of the two offsets is at least the distance from the centre, so it
                    // covers either coordinate after any turn: offsets 0.3 and 0.4 give 0.7 for a
                    // distance of 0.5. The centre's coordinate, added back after turning, joins
                    // the scale below.
                    const double turned = std::abs(v.x - turn.X) + std::abs(v.z - turn.Z);
                    ASSERT_TRUE(WithinBound(xs[i], plain.x, turned + std::abs(turn.X)));
                    ASSERT_TRUE(WithinBound(zs[i], plain.z, turned + std::abs(turn.Z)));
                }
            });
        }
    });
}

// The inner normals are the sum of the four terms, done in double: one cross
// product of the neighbours' differences, rounded once.
// Each kind of value that is not finite, in each coordinate, at the first
// place, one inside a vector register's width, the last, and past a tail
// that a wide loop takes alone; finite extremes never count.
TEST_F(KernelSetTest, AnyNotFiniteFindsEachNaNAndInfinityWherever) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    // The largest floats catch a check that adds or multiplies values first, since max + max
    // overflows to infinity.
    const float finite[] = {std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::denorm_min(), -0.0f, 1.0f};
    // NaN comes with both signs, because a check on the bits could miss the one with the sign bit
    // set.
    const float notFinite[] = {std::numeric_limits<float>::quiet_NaN(), inf, -inf,
                               -std::numeric_limits<float>::quiet_NaN()};
    ForEachSet([&](const GridKernelSet& set) {
        // The counts make 3, 21 and 111 floats, none a multiple of 4 or 8, so a loop over whole
        // registers leaves a tail each time.
        for (std::size_t count : {std::size_t{1}, std::size_t{7}, std::size_t{37}}) {
            std::vector<GridVector> vectors(count);
            for (std::size_t k = 0; k < count; ++k) {
                const float f = finite[k % std::size(finite)];
                vectors[k] = {f, -f, f};
            }
            EXPECT_FALSE(set.AnyNotFinite(vectors.data(), count)) << count;
            // An empty run holds nothing that is not finite, whatever the pointer leads to.
            EXPECT_FALSE(set.AnyNotFinite(vectors.data(), 0));
            for (std::size_t place : {std::size_t{0}, count / 2, count - 1})
                for (int axis = 0; axis < 3; ++axis)
                    for (float bad : notFinite) {
                        // A fresh copy for each case keeps exactly one bad coordinate in the data.
                        std::vector<GridVector> spoilt = vectors;
                        float* coordinates[] = {&spoilt[place].x, &spoilt[place].y,
                                                &spoilt[place].z};
                        *coordinates[axis] = bad;
                        EXPECT_TRUE(set.AnyNotFinite(spoilt.data(), count))
                            << bad << " at " << place << " of " << count << ", axis " << axis;
                        // Only the first count vectors are looked at.
                        if (place == count - 1 && count > 1) {
                            // The bad value now lies just past the end of the run, so a kernel
                            // that lets a wide load beyond the count affect its answer fails here.
                            EXPECT_FALSE(set.AnyNotFinite(spoilt.data(), count - 1));
                        }
                    }
        }
    });
}

TEST_F(KernelSetTest, InnerRowNormalsAreTheSumOfTheFourTerms) {
    constexpr std::size_t side = 40;
    std::vector<GridVector> rows(3 * side);
    std::mt19937 random(99);
    std::uniform_real_distribution<float> jitter(-0.3f, 0.3f);
    // Columns and rows are 0.05 apart while the jitter reaches 0.3, so the cells are skewed and
    // folded and the normals have sizeable parts on all axes.
    for (std::size_t k = 0; k < rows.size(); ++k)
        rows[k] = {static_cast<float>(k % side) * 0.05f + jitter(random), jitter(random) * 4,
                   static_cast<float>(k / side) * 0.05f + jitter(random)};
    ForEachSet([&](const GridKernelSet& set) {
        // The -7 marks entries not written. The kernel may fill only columns 1 to side - 2,
        // because the first and last lack a neighbour on one side.
        std::vector<GridVector> normals(side, GridVector{-7, -7, -7});
        set.InnerRowNormals(&rows[0], &rows[side], &rows[2 * side], side, normals.data());
        EXPECT_EQ(normals.front().x, -7) << "the border is not the kernel's";
        EXPECT_EQ(normals.back().x, -7) << "the border is not the kernel's";
        for (std::size_t u = 1; u + 1 < side; ++u) {
            // The four terms c d ((V - L) x (V - M)) in double.
            auto at = [&](std::size_t du, std::size_t row) { return rows[row * side + du]; };
            double sum[3] = {0, 0, 0};
            // The first number steps along the row to M, the second across rows to L. Adding -1 to
            // the unsigned column wraps round to u - 1, which is well defined. On a flat grid with
            // step 0.05 each signed term is (0, 0.0025, 0), so the four add up to (0, 0.01, 0),
            // pointing up.
            const int directions[4][2] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
            for (const auto& cd : directions) {
                const GridVector V = at(u, 1), M = at(u + cd[0], 1), L = at(u, 1 + cd[1]);
                const double a[3] = {double(V.x) - L.x, double(V.y) - L.y, double(V.z) - L.z};
                const double b[3] = {double(V.x) - M.x, double(V.y) - M.y, double(V.z) - M.z};
                const double sign = cd[0] * cd[1];
                sum[0] += sign * (a[1] * b[2] - a[2] * b[1]);
                sum[1] += sign * (a[2] * b[0] - a[0] * b[2]);
                sum[2] += sign * (a[0] * b[1] - a[1] * b[0]);
            }
            // The scale takes in all three components, so an axis whose own sum nearly cancels
            // still gets a usable tolerance.
            const double scale = 8 * (std::abs(sum[0]) + std::abs(sum[1]) + std::abs(sum[2]));
            const float got[3] = {normals[u].x, normals[u].y, normals[u].z};
            for (int axis = 0; axis < 3; ++axis) {
                // One rounding to float, plus the bound.
                const double rounding = std::abs(sum[axis]) * 0x1p-24;
                // Rounding to the nearest float moves a value by at most 2^-24 of itself: a sum of
                // 0.01 may be off by about 6e-10 before the bound is added.
                ASSERT_LE(std::abs(got[axis] - sum[axis]), rounding + Bound * scale)
                    << "column " << u << ", axis " << axis;
            }
        }
    });
}

// Both deformation paths on whole surfaces: the stored floats equal or an
// ulp apart (two where an effect reads a height an earlier one rounded).
class DeformationPathTest : public EffectSurfaceTest {
  protected:
    // Both settings outlive the fixture, and the test of the active set expects the last one in
    // the list.
    void TearDown() override {
        ActiveDeformationPath = DeformationPath::Kernels;
        UseGridKernels(AvailableGridKernels(AvailableGridKernelCount() - 1));
        EffectSurfaceTest::TearDown();
    }
    // The grid after three frames on the path.
    std::vector<GridVector> GridOn(DeformationPath path) {
        // Both paths must start from the same phases, otherwise the second call would continue the
        // waves where the first left them. An added effect that keeps other state between frames
        // needs its own reset here.
        ActiveDeformationPath = path;
        for (Effect* e = surface->Effects; e; e = e->Next) {
            if (auto* sine = dynamic_cast<SineCurveEffect*>(e))
                sine->Phase = 0;
            if (auto* ripple = dynamic_cast<RippleEffect*>(e))
                ripple->Phase = 0;
        }
        for (int frame = 0; frame < 3; ++frame)
            Frame(0.37);
        // Each call overwrites this member, so a caller comparing two paths must copy the plain
        // normals before asking for the second grid.
        normals = surface->Normals;
        return surface->Vertices;
    }
    std::vector<GridVector> normals;
};

::testing::AssertionResult CloseFloats(float kernel, float plain, int ulps) {
    // The distance to the next float above is one ulp: for 1 it is about 1.2e-7, so two ulps allow
    // about 2.4e-7. Near zero the spacing almost vanishes and Bound carries the tolerance. Unlike
    // WithinBound, this fails when both are NaN.
    const float spacing = std::nextafter(std::abs(plain), INFINITY) - std::abs(plain);
    if (std::abs(kernel - plain) <= ulps * spacing + Bound)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "kernel " << kernel << ", plain " << plain;
}

TEST_F(DeformationPathTest, KernelsGiveThePlainGrid) {
    struct Case {
        const char* Name;
        std::function<void()> Build;
        std::uint16_t Detail;
    };
    // Build adds effects in the order they are applied, and Detail is the number of cells along a
    // side: 64 gives 65 x 65 vertices.
    const Case cases[] = {
        {"Sine Curve, Ripple, Twirl (the benchmark's)",
         [this] {
             Add<SineCurveEffect>()->CurrentValues[SineCurveAngle] = 30;
             Add<RippleEffect>()->CurrentValues[RippleX] = 0.3;
             Add<TwirlEffect>();
         },
         64},
        {"a Twirl before the Sine Curve moves its rows",
         [this] {
             Add<TwirlEffect>()->CurrentValues[TwirlFalloff] = 1;
             Add<SineCurveEffect>()->Method = MethodMaximum;
         },
         33},
        {"Bulge, Sphere, then a Sine Curve on the ball",
         [this] {
             Add<BulgeEffect>();
             Add<SphereEffect>()->CurrentValues[SphereEnablement] = 0.7;
             Add<SineCurveEffect>()->Method = MethodMultiplication;
         },
         20},
        {"a grid wider than a kernel run",
         [this] {
             Add<SineCurveEffect>()->CurrentValues[SineCurveAngle] = 75;
             Add<RippleEffect>()->Method = MethodMinimum;
         },
         700},
    };
    for (int k = 0; k < AvailableGridKernelCount(); ++k) {
        UseGridKernels(AvailableGridKernels(k));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.Name) + ", " + AvailableGridKernels(k).Name);
            // The surface persists across cases and sets, so the previous effects have to go
            // first. Each is unlinked before it is deleted, since the list would otherwise lead to
            // a freed object.
            while (Effect* e = surface->Effects) {
                surface->RemoveEffect(e);
                delete static_cast<ParameterSet*>(e);
            }
            surface->RequestedDetailLevel = c.Detail;
            c.Build();
            const std::vector<GridVector> plain = GridOn(DeformationPath::PlainFormulas);
            const std::vector<GridVector> plainNormals = normals;
            const std::vector<GridVector> kernel = GridOn(DeformationPath::Kernels);
            ASSERT_EQ(kernel.size(), plain.size());
            // Counts vertices the plain path raised or lowered. Two flat grids would agree
            // perfectly, so more than half must have moved for the comparison to mean anything.
            std::size_t moved = 0;
            for (std::size_t i = 0; i < plain.size(); ++i) {
                ASSERT_TRUE(CloseFloats(kernel[i].x, plain[i].x, 2)) << "x of " << i;
                ASSERT_TRUE(CloseFloats(kernel[i].y, plain[i].y, 2)) << "y of " << i;
                ASSERT_TRUE(CloseFloats(kernel[i].z, plain[i].z, 2)) << "z of " << i;
                moved += plain[i].y != 0;
                // Normals are float sums of float products: they agree to the
                // float rounding of the terms they are made of.
                const double scale = std::abs(plainNormals[i].x) + std::abs(plainNormals[i].y) +
                                     std::abs(plainNormals[i].z);
                // By now the member holds the kernel path's normals. The tolerance follows the
                // whole length of the plain normal, not the single component, which may be close
                // to zero.
                ASSERT_NEAR(normals[i].x, plainNormals[i].x, 1e-5 * scale) << "normal of " << i;
                ASSERT_NEAR(normals[i].y, plainNormals[i].y, 1e-5 * scale) << "normal of " << i;
                ASSERT_NEAR(normals[i].z, plainNormals[i].z, 1e-5 * scale) << "normal of " << i;
            }
            EXPECT_GT(moved, plain.size() / 2) << "the effects did little";
        }
    }
}

// A kind made of its own files alone (SwellFormula.h, SwellKernel.cpp,
// SwellEffect.h): on every set the kernel of that set runs, built with its
// instructions, and the grid is the plain formula's within the bound.
TEST_F(DeformationPathTest, AKindOfItsOwnRunsItsKernelOnEverySet) {
    Add<SwellEffect>();
    // More vertices than one kernel run takes.
    surface->RequestedDetailLevel = 40;
    // Clears what an earlier kernel run may have recorded, so the null check below speaks for the
    // plain path alone.
    LastSwellKernelRun = {};
    const std::vector<GridVector> plain = GridOn(DeformationPath::PlainFormulas);
    EXPECT_EQ(LastSwellKernelRun.Set, nullptr) << "the plain path runs no kernel";
    // These must equal the values a newly added SwellEffect uses, as the next loop expects exact
    // floats: the formula's double rounded once, at x and z the effect leaves in place.
    const SwellWaves waves{0.5, 3};
    for (std::size_t i = 0; i < plain.size(); ++i)
        ASSERT_EQ(plain[i].y, static_cast<float>(SwellHeightAt(waves, plain[i].x, plain[i].z)))
            << i;
    for (int k = 0; k < AvailableGridKernelCount(); ++k) {
        const GridKernelSet& set = AvailableGridKernels(k);
        SCOPED_TRACE(set.Name);
        UseGridKernels(set);
        const std::vector<GridVector> kernel = GridOn(DeformationPath::Kernels);
        // The record is not cleared between sets, so a kernel that did not run would leave the
        // previous set's name here and fail.
        EXPECT_STREQ(LastSwellKernelRun.Set, set.Name);
        EXPECT_EQ(LastSwellKernelRun.WithAvx2, std::string(set.Name) == "x86-64-v3");
        ASSERT_EQ(kernel.size(), plain.size());
        for (std::size_t i = 0; i < plain.size(); ++i)
            ASSERT_TRUE(CloseFloats(kernel[i].y, plain[i].y, 1)) << i;
    }
}

// The border's normals sum the same terms in the same order on both paths.
TEST_F(DeformationPathTest, BorderNormalsAreTheSameToTheBit) {
    Add<RippleEffect>()->CurrentValues[RippleX] = 0.45;
    Add<TwirlEffect>();
    surface->RequestedDetailLevel = 24;
    GridOn(DeformationPath::PlainFormulas);
    const std::vector<GridVector> plain = normals;
    GridOn(DeformationPath::Kernels);
    // The side is the detail level of 24 plus one, and the two must change together.
    constexpr std::size_t side = 25;
    for (std::size_t j = 0; j < side; ++j) {
        for (std::size_t i = 0; i < side; ++i) {
            // Skips the inner vertices, whose normals agree only within a tolerance, and leaves
            // the 96 on the border. Exact equality also relies on the vertices those normals are
            // built from matching on both paths.
            if (i != 0 && j != 0 && i != side - 1 && j != side - 1)
                continue;
            const std::size_t k = i + j * side;
            EXPECT_EQ(normals[k].x, plain[k].x) << i << ", " << j;
            EXPECT_EQ(normals[k].y, plain[k].y) << i << ", " << j;
            EXPECT_EQ(normals[k].z, plain[k].z) << i << ", " << j;
        }
    }
}

} // namespace
} // namespace effecttest
